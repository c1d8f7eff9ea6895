#!/usr/bin/env bash
# Shows the sample frame, photographs it from the X screen while it is up, and
# lets the test finish: screenshot.sh TEST_EXE OUTPUT_PNG. The test writes the
# frame's screen geometry into its ready marker; without one the whole screen
# is kept.
set -u
exe=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$(dirname "$out")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The test sees the markers through Wine's Z: drive.
export ZU_AFX_SHOT_READY="Z:${work//\//\\}\\ready"
export ZU_AFX_SHOT_DONE="Z:${work//\//\\}\\done"
"$here/../../tools/wine-exec.sh" "$exe" --gtest_filter='SampleFrameTest.ShowsForScreenshot' &
test_pid=$!
# The marker is whole once its line has ended.
marker_whole() { [[ -f $work/ready && $(tail -c 1 "$work/ready" | od -An -c) == *'\n'* ]]; }
for _ in $(seq 1200); do
  marker_whole && break
  kill -0 "$test_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
if marker_whole; then
  geometry=$(tr -d '\r\n' <"$work/ready")
  if [[ $geometry =~ ^[0-9]+x[0-9]+\+[0-9]+\+[0-9]+$ ]]; then
    import -window root -crop "$geometry" +repage "$out" || status=1
  else
    import -window root "$out" || status=1
  fi
else
  echo "screenshot: the sample frame never became ready" >&2
  status=1
fi
touch "$work/done"
wait "$test_pid" || status=1
[[ -f $out ]] && echo "screenshot: $out"
exit $status
