# Sourced by the scripts that run target programs: a private Wine prefix under
# the build tree, no Mono or Gecko prompts, quiet Wine, one persistent
# wineserver, and an X display (Xvfb when there is none).
#
# The Wine flavour follows tools/win-arch.sh: 32-bit Wine for i686 programs
# where the kernel runs them, else wine64 for the x86_64 build.

ZU_ROOT=${ZU_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
ZU_BUILD_DIR=${ZU_BUILD_DIR:-$ZU_ROOT/build}
ZU_WIN_ARCH=${ZU_WIN_ARCH:-$("$ZU_ROOT/tools/win-arch.sh")}

if [[ $ZU_WIN_ARCH == i686 ]]; then
  export WINEARCH=win32
  ZU_WINE=/usr/lib/wine/wine
  ZU_WINESERVER=/usr/lib/wine/wineserver32
else
  export WINEARCH=win64
  export WINELOADER=/usr/lib/wine/wine64
  ZU_WINE=/usr/lib/wine/wine64
  ZU_WINESERVER=/usr/lib/wine/wineserver64
fi
export WINEPREFIX=${WINEPREFIX:-$ZU_BUILD_DIR/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers, and no crash debugger: a crashing test ends
# at once instead of waiting in winedbg until its timeout.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml,winedbg.exe=}

# A fresh prefix takes minutes to create, so one clean copy per flavour is
# kept on the machine and each build tree starts from a copy of it.
ZU_WINE_TEMPLATE=${ZU_WINE_TEMPLATE:-/var/cache/zuchat/wineprefix-$WINEARCH}

zu_wine_start() {
  if [[ ! -f $WINEPREFIX/.zu-ready ]]; then
    if [[ ! -f $ZU_WINE_TEMPLATE/.zu-ready ]]; then
      echo "wine-env: creating the Wine prefix template (once per machine)" >&2
      rm -rf "$ZU_WINE_TEMPLATE"
      mkdir -p "$(dirname "$ZU_WINE_TEMPLATE")"
      WINEPREFIX=$ZU_WINE_TEMPLATE "$ZU_WINE" wineboot -i >/dev/null 2>&1 || true
      WINEPREFIX=$ZU_WINE_TEMPLATE "$ZU_WINESERVER" -w
      touch "$ZU_WINE_TEMPLATE/.zu-ready"
    fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    cp -a "$ZU_WINE_TEMPLATE" "$WINEPREFIX"
  fi
  # -p keeps the server alive between test processes, so each starts quickly.
  "$ZU_WINESERVER" -p >/dev/null 2>&1 || true
  # The first program starts Wine's background services, which inherit its
  # output; start them here so they never hold a test runner's pipe open.
  "$ZU_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
}

zu_wine_stop() {
  "$ZU_WINESERVER" -k >/dev/null 2>&1 || true
}

ZU_XVFB_PID=
# Starts Xvfb on a free display when DISPLAY is not set, of the size
# ZU_SCREEN gives (WIDTHxHEIGHTxDEPTH, 1280x1024x24 by default).
zu_display_start() {
  [[ -n ${DISPLAY:-} ]] && return 0
  local n=90
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${ZU_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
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
