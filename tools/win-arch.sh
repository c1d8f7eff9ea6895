#!/usr/bin/env bash
# Prints the Windows architecture whose programs run here under Wine: i686
# when the kernel runs 32-bit programs (Wine's 32-bit loader starts), else
# x86_64 (some kernels here have 32-bit support switched off).
if [[ -x /usr/lib/wine/wine ]] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo i686
else
  echo x86_64
fi
