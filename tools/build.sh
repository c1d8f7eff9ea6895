#!/usr/bin/env bash
# Configures and builds the trees named on the command line (default: host
# and win32). ZU_BUILD_DIR moves all trees (default: build/).
#   host        clang, AddressSanitizer + UBSan, unit tests and fuzz targets
#   win32       MinGW-w64: the programs, zures.dll and the target tests, for
#               the Windows architecture that runs here (tools/win-arch.sh)
#   win32-i686  the 32-bit programs alone, without tests: what is shipped,
#               built separately where the tests run an x86_64 build
#   win32-x86_64  an x86_64 build of the programs, stand-ins and probes for
#               wine64 (unit test programs only by name): where win32 is the
#               i686 build, tools/test.sh runs some whole-program cases there
#   bench       clang, optimised, the benchmarks
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${ZU_BUILD_DIR:-$root/build}
trees=("$@")
((${#trees[@]})) || trees=(host win32)
toolchain=$root/cmake/toolchain-mingw.cmake
# Compiles are cached between runs and between clones of the repository:
# paths under the clone are hashed relative to it.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
fi

for tree in "${trees[@]}"; do
  case $tree in
    host)
      args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZU_SANITIZE=ON) ;;
    win32)
      args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZU_WIN_ARCH="$("$root/tools/win-arch.sh")"
            -DCMAKE_BUILD_TYPE=Release) ;;
    win32-x86_64)
      args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZU_WIN_ARCH=x86_64 -DZU_UNIT_TESTS_ON_DEMAND=ON
            -DCMAKE_BUILD_TYPE=Release) ;;
    win32-i686)
      args=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZU_WIN_ARCH=i686 -DZU_BUILD_TESTS=OFF
            -DCMAKE_BUILD_TYPE=Release) ;;
    bench)
      args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZU_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release) ;;
    *) echo "build: unknown tree '$tree' (host, win32, win32-i686, win32-x86_64, bench)" >&2; exit 2 ;;
  esac
  dir=$out/$tree
  # A tree configured for another architecture is rebuilt from scratch.
  if [[ -f $dir/CMakeCache.txt ]]; then
    for arg in "${args[@]}"; do
      if [[ $arg == -DZU_WIN_ARCH=* ]] && ! grep -qx "ZU_WIN_ARCH:STRING=${arg#-DZU_WIN_ARCH=}" "$dir/CMakeCache.txt"; then
        echo "build: $tree changes architecture; starting it afresh"
        rm -rf "$dir"
      fi
    done
  fi
  if [[ ! -f $dir/build.ninja ]]; then
    cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" "${launcher[@]}" >/dev/null
  fi
  cmake --build "$dir" -- -k 0
done
