#!/usr/bin/env bash
# The watcher logs and answers a real message box: boxwatch_test.sh TEST_EXE WORKDIR
set -u
exe=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
log=$work/boxwatch.log
rm -f "$log"
# Only this test's box: other tests may run beside it on the same display.
"$here/../../tools/boxwatch.sh" "$log" --caption "Real caption" &
watcher=$!
ZU_AFX_REAL_BOX=1 timeout 240 "$here/../../tools/wine-exec.sh" "$exe" --gtest_filter='RealMessageBox.*'
status=$?
kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null
cat "$log" 2>/dev/null
if ! grep -q '\[Real caption\] Real box text -> button 6' "$log" 2>/dev/null; then
  echo "boxwatch_test: the box was not logged as answered" >&2
  status=1
fi
exit $status
