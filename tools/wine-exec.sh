#!/usr/bin/env bash
# Runs one target program under Wine in the build's private prefix. CTest uses
# it as the cross-compiling emulator; tools/test.sh has already started the
# display and the wineserver, so normally this only runs the program.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
[[ -f $WINEPREFIX/.zu-ready ]] || zu_wine_start
exec "$ZU_WINE" "$@"
