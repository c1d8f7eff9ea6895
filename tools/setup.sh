#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, as root.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  # build
  cmake ninja-build ccache g++ clang libclang-rt-14-dev googletest libbenchmark-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  # running Windows programs and their windows
  wine wine32:i386 wine64 xvfb x11-utils xauth imagemagick xdotool
  # real peers and independent codecs for the tests
  python3 python3-pil microsocks tinyproxy dante-server libgif-dev
)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  missing=("${packages[@]}")
else
  for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
  done
fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # Proxy daemons must not start as system services; the tests start their own.
  policy=/usr/sbin/policy-rc.d
  created_policy=0
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' > "$policy"; chmod +x "$policy"; created_policy=1
  fi
  apt-get install -y -q --no-install-recommends "${missing[@]}"
  if ((created_policy)); then rm -f "$policy"; fi
fi

# Some kernels here run without 32-bit Linux support (ia32 emulation off).
# Wine's 32-bit loader under a user-mode emulator is far too slow for tests, so
# such a machine runs the x86_64 build of the same sources under wine64
# (tools/win-arch.sh decides); drop any emulator registered for 32-bit x86.
binfmt=/proc/sys/fs/binfmt_misc
if [[ -e $binfmt/qemu-i386 ]]; then
  echo -1 > $binfmt/qemu-i386 || true
fi
