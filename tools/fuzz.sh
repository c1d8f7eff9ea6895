#!/usr/bin/env bash
# Runs the fuzz targets of the host tree for a while:
#   tools/fuzz.sh [seconds] [name-pattern]
# seconds: per target, default 5 (the smoke run CI does); tools/fuzz.sh 300
# is the long run, five minutes a target. name-pattern: an extended regular
# expression that picks targets by name (default: all of them).
# Targets run side by side, ZU_FUZZ_JOBS at a time: by default one for runs
# under a minute (the smoke run shares the machine with the target lanes)
# and half the cores for longer ones. Each target starts from its seeds in
# fuzz/seeds/<target> and its own corpus in build/host/fuzz-corpus, which
# keeps what earlier runs found; crashes, leaks and hangs are kept in
# build/host/fuzz-crashes and fail the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZU_BUILD_DIR:-$root/build}/host
seconds=${1:-5}
pattern=${2:-.}
if [[ -n ${ZU_FUZZ_JOBS:-} ]]; then
  jobs=$ZU_FUZZ_JOBS
elif ((seconds < 60)); then
  jobs=1
else
  jobs=$(($(nproc) / 2))
fi
((jobs >= 1)) || jobs=1
mkdir -p "$out/fuzz-crashes"
shopt -s nullglob

# One target for the whole time; its verdict goes to <log>.status.
fuzz_one() {
  local target=$1 name
  name=$(basename "$target")
  local corpus=$out/fuzz-corpus/$name log=$out/fuzz-crashes/$name.log
  mkdir -p "$corpus"
  local seeds=()
  [[ -d $root/fuzz/seeds/$name ]] && seeds=("$root/fuzz/seeds/$name")
  # An input that takes half a minute is a hang, not a slow case.
  if "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 -timeout=30 \
       -artifact_prefix="$out/fuzz-crashes/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    local runs
    runs=$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | awk '{print $2 " runs in " $5 " s"}')
    echo "fuzz: $name ok ($runs, corpus $(find "$corpus" -type f | wc -l) inputs)" >"$log.status"
  else
    { echo "fuzz: $name FAILED, see $log"; tail -n 30 "$log"; } >"$log.status"
  fi
}

report() {
  local status_file=$1
  if [[ ! -f $status_file ]]; then
    echo "fuzz: $(basename "${status_file%.log.status}") stopped without a verdict"
    status=1
    return
  fi
  cat "$status_file"
  grep -q '^fuzz: [^ ]* ok' "$status_file" || status=1
  rm -f "$status_file"
}

status=0
running=()
for target in "$out"/fuzz/fuzz_*; do
  [[ -x $target ]] || continue
  [[ $(basename "$target") =~ $pattern ]] || continue
  while ((${#running[@]} >= jobs)); do
    wait -n || true
    still=()
    for entry in "${running[@]}"; do
      if kill -0 "${entry%%:*}" 2>/dev/null; then still+=("$entry"); else report "${entry#*:}"; fi
    done
    running=("${still[@]}")
  done
  log=$out/fuzz-crashes/$(basename "$target").log
  rm -f "$log.status"
  fuzz_one "$target" &
  running+=("$!:$log.status")
done
for entry in "${running[@]}"; do
  wait "${entry%%:*}" || true
  report "${entry#*:}"
done
exit $status
