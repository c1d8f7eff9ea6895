#!/usr/bin/env bash
# Logs and dismisses the message boxes that programs under Wine show during
# whole-program runs, so a run never hangs on a box nobody sees.
#   tools/boxwatch.sh LOGFILE [--answer ID] [--caption TEXT]
#                                             runs until killed (start it with &)
#   tools/boxwatch.sh --once                  one scan; exit code = boxes seen
# Each box becomes one log line: time, process, [caption] text, button pressed.
# Needs the target tree's boxwatch.exe (built with lib/afx); ZU_BOXWATCH_EXE
# names another one.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/wine-env.sh"

exe=${ZU_BOXWATCH_EXE:-}
if [[ -z $exe ]]; then
  for tree in win32 win64; do
    candidate=$ZU_BUILD_DIR/$tree/lib/afx/boxwatch.exe
    [[ -f $candidate ]] && { exe=$candidate; break; }
  done
fi
if [[ -z $exe || ! -f $exe ]]; then
  echo "boxwatch: boxwatch.exe not built (tools/build.sh win32)" >&2
  exit 2
fi

args=()
if [[ ${1:-} == --once ]]; then
  args=(--once)
  shift
elif [[ -n ${1:-} ]]; then
  log=$1
  shift
  mkdir -p "$(dirname "$log")"
  : >>"$log"
  # The watcher writes through Wine's Z: drive.
  args=(--log "Z:$(cd "$(dirname "$log")" && pwd | tr / '\\')\\$(basename "$log")")
fi
[[ -f $WINEPREFIX/.zu-ready ]] || zu_wine_start
exec "$ZU_WINE" "$exe" "${args[@]}" "$@"
