#!/usr/bin/env bash
# The run command: installs what is missing, builds the programs and starts
# them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" win32
echo "run: built into ${ZU_BUILD_DIR:-$root/build}/win32; no program can start yet."
