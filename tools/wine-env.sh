# Sourced by the scripts that run target programs: a private Wine prefix under
# the build tree, no Mono or Gecko prompts, quiet Wine, one persistent
# wineserver, and an X display (Xvfb when there is none).

ZU_ROOT=${ZU_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
ZU_BUILD_DIR=${ZU_BUILD_DIR:-$ZU_ROOT/build}

export WINEPREFIX=${WINEPREFIX:-$ZU_BUILD_DIR/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Creates the prefix once; later calls only start the server.
zu_wine_start() {
  mkdir -p "$WINEPREFIX"
  if [[ ! -f $WINEPREFIX/.zu-ready ]]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    touch "$WINEPREFIX/.zu-ready"
  fi
  # -p keeps the server alive between test processes, so each starts quickly.
  wineserver -p >/dev/null 2>&1 || true
}

zu_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
}

ZU_XVFB_PID=
# Starts Xvfb on a free display when DISPLAY is not set.
zu_display_start() {
  [[ -n ${DISPLAY:-} ]] && return 0
  local n=90
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  ZU_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 50); do
    [[ -e /tmp/.X11-unix/X$n ]] && return 0
    sleep 0.1
  done
  echo "wine-env: Xvfb did not start on :$n" >&2
  return 1
}

zu_display_stop() {
  if [[ -n $ZU_XVFB_PID ]]; then
    kill "$ZU_XVFB_PID" 2>/dev/null || true
    wait "$ZU_XVFB_PID" 2>/dev/null || true
    ZU_XVFB_PID=
  fi
}
