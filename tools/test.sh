#!/usr/bin/env bash
# The test command: installs what is missing, builds both trees and runs every
# test: host tests under AddressSanitizer and UBSan, target tests under Wine
# through CTest, and a short run of every fuzz target.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export ZU_BUILD_DIR=${ZU_BUILD_DIR:-$root/build}
jobs=$(nproc)

"$root/tools/setup.sh" || exit 1
trees=(host win32)
# Where the tests run an x86_64 build, the shipped 32-bit programs are built too.
[[ $("$root/tools/win-arch.sh") == i686 ]] || trees+=(win32-i686)
"$root/tools/build.sh" "${trees[@]}" || { echo "test: build failed"; exit 1; }

source "$root/tools/wine-env.sh"
cleanup() { zu_wine_stop; zu_display_stop; }
trap cleanup EXIT
zu_display_start || exit 1
zu_wine_start

passed=0 failed=0
run_ctest() {
  local tree=$1 jobs=$2 log
  log=$ZU_BUILD_DIR/$tree/ctest.log
  ctest --test-dir "$ZU_BUILD_DIR/$tree" -j "$jobs" --output-on-failure --timeout 300 2>&1 | tee "$log"
  local line p f total
  line=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [[ -n $line ]]; then
    f=$(awk '{print $1}' <<<"$line"); total=$(awk '{print $6}' <<<"$line")
    passed=$((passed + total - f)); failed=$((failed + f))
  elif ! grep -q 'No tests were found' "$log"; then
    failed=$((failed + 1))
  fi
}
run_ctest host "$jobs"
# Target tests share one display: windows of two tests at once steal each
# other's focus, capture and activation, so they run one after another.
run_ctest win32 1

if "$root/tools/fuzz.sh" "${ZU_FUZZ_SECONDS:-5}"; then :; else failed=$((failed + 1)); fi

echo "all: $passed passed, $failed failed"
((failed == 0))
