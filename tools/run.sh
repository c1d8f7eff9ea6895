#!/usr/bin/env bash
# The run command: installs what is missing, builds the programs, starts the
# scripted community server on a free loopback port and the chat client
# against it. Without a display the client runs under a private Xvfb for a
# short while, a screenshot is saved and both are stopped; with a display
# the client stays up until its window is closed. The buddy tracker starts
# beside it, at its Sign In dialog.
#   ZU_RUN_SECONDS   how long a run without a display lasts (default 20)
#   ZU_RUN_DIR       the programs' folder (default $ZU_BUILD_DIR/run)
#   ZU_RUN_BUILT=1   the programs are built already: no set-up, no build
#                    (what a test of the run command uses)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export ZU_BUILD_DIR=${ZU_BUILD_DIR:-$root/build}
if [[ ${ZU_RUN_BUILT:-0} != 1 ]]; then
  "$root/tools/setup.sh"
  "$root/tools/build.sh" win32
fi

headless=0
[[ -n ${DISPLAY:-} ]] || headless=1
# A run without a display has a screen wide enough for the chat client's
# window and, beside it, the tracker's Sign In dialog, which centres itself
# on the screen. Wine keeps the screen's size it first saw as long as the
# prefix's server runs, so a server left from another display is ended.
ZU_SCREEN=1920x1080x24
source "$root/tools/wine-env.sh"
if ((headless)); then zu_wine_stop; fi
zu_display_start
zu_wine_start

tree=${ZU_RUN_TREE:-$ZU_BUILD_DIR/win32}
run=${ZU_RUN_DIR:-$ZU_BUILD_DIR/run}
mkdir -p "$run" "$tree/screenshots"
cp "$tree/bin/zuchat.exe" "$tree/bin/zures.dll" "$run/"
# The chat client finds the tracker as pingwell\pingwell.exe under its folder.
mkdir -p "$run/pingwell"
cp "$tree/bin/pingwell/pingwell.exe" "$run/pingwell/"
[[ -f $run/pingwell/pingwell.ini ]] || printf '[SignOn]\r\nCommunity=127.0.0.1\r\n' > "$run/pingwell/pingwell.ini"
# A first run signs on to the local server as "Visitor". Without a window
# manager a maximised window is painted only over its first size, so a
# run without a display places the window at a fixed size instead, left of
# the middle of the screen.
if [[ ! -f $run/zuchat.ini ]]; then
  {
    printf '[Community]\r\nHomeServer=127.0.0.1\r\nServerTitle=Local community\r\n'
    printf '[Identity-127.0.0.1]\r\nNickName=Visitor\r\n'
    if ((headless)); then
      printf '[Settings]\r\nMainXPos=0\r\nMainYPos=0\r\nWinWidth=760\r\nWinHeight=900\r\n'
    fi
  } > "$run/zuchat.ini"
fi

server_pid=
debug_ini=$WINEPREFIX/drive_c/windows/TMYDEBUG.INI
saved_ini=
[[ -f $debug_ini ]] && saved_ini=$(cat "$debug_ini")
cleanup() {
  [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null || true
  if [[ -n $saved_ini ]]; then printf '%s' "$saved_ini" > "$debug_ini"; else rm -f "$debug_ini"; fi
  if ((headless)); then zu_wine_stop; fi
  zu_display_stop
}
trap cleanup EXIT

# The server prints its port first and runs until its stdin closes.
# It signs members on, keeps places and relays chat, as a community would,
# and offers the buddy-list services the tracker signs in to. Its
# directory page would be a web page nobody serves here: it names none,
# and the chat client stays on the page it entered.
coproc SERVER {
  exec /usr/bin/python3 "$root/tests/zuchat/community_peer.py" --port 0 --name "Local community" \
    --script 'greet+hello+community' --tracker-services --directory '' 2>"$run/server.log"
}
server_pid=$SERVER_PID
read -r port <&"${SERVER[0]}"
printf '[Debug]\r\nZUS_PORT_NUM=%s\r\n' "$port" > "$debug_ini"
echo "run: community server on 127.0.0.1:$port (log: $run/server.log)"

# Nobody is there to answer a message box in a run without a display: the
# boxes are written to a log and answered at once.
if ((headless)); then
  ZUCHAT_BOX_LOG=$run/boxes.log "$root/tools/wine-exec.sh" "$run/zuchat.exe" &
else
  "$root/tools/wine-exec.sh" "$run/zuchat.exe" &
fi
client=$!
if ((headless)); then
  PINGWELL_BOX_LOG=$run/pingwell-boxes.log "$root/tools/wine-exec.sh" "$run/pingwell/pingwell.exe" &
else
  "$root/tools/wine-exec.sh" "$run/pingwell/pingwell.exe" &
fi
tracker=$!
if ((headless)); then
  sleep "${ZU_RUN_SECONDS:-20}"
  import -window root "$tree/screenshots/run.png" && echo "run: screenshot $tree/screenshots/run.png"
  if [[ -x $tree/standins/standin.exe ]]; then
    "$root/tools/wine-exec.sh" "$tree/standins/standin.exe" close ZuFrame 20 || true
  fi
  sleep 2
  kill "$client" "$tracker" 2>/dev/null || true
  wait "$client" "$tracker" 2>/dev/null || true
else
  wait "$client" || true
  wait "$tracker" || true
fi
echo "run: server log:"
cat "$run/server.log"
