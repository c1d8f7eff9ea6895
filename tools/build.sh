#!/usr/bin/env bash
# Configures and builds the trees named on the command line (default: host
# and win32). ZU_BUILD_DIR moves all trees (default: build/).
#   host   clang, AddressSanitizer + UBSan, unit tests and fuzz targets
#   win32  MinGW-w64 i686, the programs, zures.dll and the target tests
#   bench  clang, optimised, the benchmarks
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZU_BUILD_DIR:-$root/build}
trees=("$@")
((${#trees[@]})) || trees=(host win32)

for tree in "${trees[@]}"; do
  case $tree in
    host)
      args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZU_SANITIZE=ON) ;;
    win32)
      args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    bench)
      args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZU_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release) ;;
    *) echo "build: unknown tree '$tree' (host, win32, bench)" >&2; exit 2 ;;
  esac
  if [[ ! -f $out/$tree/build.ninja ]]; then
    cmake -S "$root" -B "$out/$tree" -G Ninja "${args[@]}" >/dev/null
  fi
  cmake --build "$out/$tree" -- -k 0
done
