#!/usr/bin/env bash
# Runs every fuzz target of the host tree for a while: tools/fuzz.sh [seconds]
# (default 5, the smoke run CI does). Corpora live in build/host/fuzz-corpus;
# crashes are kept beside them and fail the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZU_BUILD_DIR:-$root/build}/host
seconds=${1:-5}
status=0
shopt -s nullglob
for target in "$out"/fuzz/fuzz_*; do
  [[ -x $target ]] || continue
  name=$(basename "$target")
  corpus=$out/fuzz-corpus/$name
  mkdir -p "$corpus" "$out/fuzz-crashes"
  seeds=()
  [[ -d $root/fuzz/seeds/$name ]] && seeds=("$root/fuzz/seeds/$name")
  if "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 \
       -artifact_prefix="$out/fuzz-crashes/$name-" "$corpus" "${seeds[@]}" \
       >"$out/fuzz-crashes/$name.log" 2>&1; then
    echo "fuzz: $name ok ($(grep -Eo 'Done [0-9]+ runs' "$out/fuzz-crashes/$name.log" | awk '{print $2}') runs)"
  else
    echo "fuzz: $name FAILED, see $out/fuzz-crashes/$name.log"
    tail -n 30 "$out/fuzz-crashes/$name.log"
    status=1
  fi
done
exit $status
