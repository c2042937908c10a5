#!/usr/bin/env bash
# Configures and builds everything into ./build, optimised with debug information and with
# warnings as errors: the Linux programs and tests, and with mingw-w64 the Windows programs
# in build/windows/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPELL_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
