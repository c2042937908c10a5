#!/usr/bin/env bash
# Builds the tests that need no desktop a second time, with Clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails its test), together with the fuzz harnesses,
# and runs them: the suite, then each harness for SPELL_FUZZ_SECONDS (default 5) over its
# seeds. Only what those tests need is built: no GTK programs, no Windows programs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SPELL_FUZZ_SECONDS:-5}
CC=clang CXX=clang++ cmake -S . -B build-asan -DSPELL_WERROR=ON -DSPELL_SANITIZE=ON -DSPELL_FUZZ=ON \
  -DSPELL_FUZZ_SECONDS="$seconds" -DSPELL_BUILD_GTK=OFF -DSPELL_BUILD_WINDOWS=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -LE 'e2e|windows'
