#!/usr/bin/env bash
# The test command: installs what is missing, builds both trees and runs every
# test: host tests under AddressSanitizer and UBSan, target tests under Wine
# in parallel lanes, and a short run of every fuzz target.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export ZU_BUILD_DIR=${ZU_BUILD_DIR:-$root/build}
jobs=$(nproc)

"$root/tools/setup.sh" || exit 1
arch=$("$root/tools/win-arch.sh")
target_trees=(win32)
# Where the tests run an x86_64 build, the shipped 32-bit programs are built
# too. Where they run the i686 build, an x86_64 test tree is built beside it
# and runs, under wine64, the cases that show how the other Wine delivers
# what the programs wait on: timers it names by handles of its own (a zoom's
# flight, a promo's, the tracker's banner, a game component's timer), menus
# dropped while a flight holds the mouse, the status bar read from outside.
# Some cases only, so a two-core run stays well under half an hour.
x64_cases='^(community_broadcasts|community_own_group_zoom|community_menus_person_types|community_going_places|pingwell_chat_client|pingwell_status_for_readers)$'
if [[ $arch == i686 ]]; then target_trees+=(win32-x86_64); else target_trees+=(win32-i686); fi
"$root/tools/build.sh" "${target_trees[@]}" || { echo "test: build failed"; exit 1; }

passed=0 failed=0
# The folders are layers: no file includes a header of a folder above its own.
if python3 "$root/tools/check_layers.py" "$root"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
# No window message handler takes an address from a message's parameters.
if python3 "$root/tools/check_message_params.py" "$root"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
count_results() {
  local log=$1 line f total
  line=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [[ -n $line ]]; then
    f=$(awk '{print $1}' <<<"$line"); total=$(awk '{print $6}' <<<"$line")
    passed=$((passed + total - f)); failed=$((failed + f))
  elif ! grep -q 'No tests were found' "$log"; then
    failed=$((failed + 1))
  fi
}

# The target tests wait on windows far more than they compute, so they run
# in lanes (a display and a Wine prefix each, tools/lanes.py) while the host
# tree is built and tested and the fuzz targets run.
target_log=$ZU_BUILD_DIR/win32/ctest.log
python3 "$root/tools/lanes.py" --build "$ZU_BUILD_DIR/win32" --lanes "${ZU_TEST_LANES:-4}" \
  >"$target_log" 2>&1 &
lanes_pid=$!
trap 'kill "$lanes_pid" 2>/dev/null; wait "$lanes_pid" 2>/dev/null' EXIT

host_log=$ZU_BUILD_DIR/host/ctest.log
if "$root/tools/build.sh" host; then
  ctest --test-dir "$ZU_BUILD_DIR/host" -j "$jobs" --output-on-failure --timeout 300 2>&1 | tee "$host_log"
  count_results "$host_log"
  if "$root/tools/fuzz.sh" "${ZU_FUZZ_SECONDS:-5}"; then :; else failed=$((failed + 1)); fi
else
  echo "test: host build failed"; failed=$((failed + 1))
fi

wait "$lanes_pid"
trap - EXIT
echo "test: target tests under Wine"
cat "$target_log"
count_results "$target_log"

if [[ $arch == i686 ]]; then
  x64_log=$ZU_BUILD_DIR/win32-x86_64/ctest.log
  python3 "$root/tools/lanes.py" --build "$ZU_BUILD_DIR/win32-x86_64" --lanes "${ZU_TEST_LANES:-4}" \
    --only "$x64_cases" >"$x64_log" 2>&1
  echo "test: the x86_64 build's cases under wine64"
  cat "$x64_log"
  count_results "$x64_log"
fi

echo "all: $passed passed, $failed failed"
((failed == 0))
