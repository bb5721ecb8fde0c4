#!/usr/bin/env bash
# Builds the unit and integration tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them: every gtest program and the game's and hub's own command-line tests.
# Left out: the window (SDL) and its screenshots, the Debian packages and the JavaScript client,
# which add build or set-up time and little of our code that the rest does not already run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# -O1 with line tables only: quicker to build than -O2 -g, still readable stack traces.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCASEROLL_SANITIZE=address,undefined -DCASEROLL_BUILD_SDL=OFF -DCASEROLL_BUILD_BENCH=OFF \
  > /dev/null
cmake --build build-asan -j "$jobs" --target caseroll caseroll-hub platform_tests game_tests \
  hub_tests artgen_tests shared_tests \
  $(sed -n 's/^caseroll_fuzz_target(\([a-z_]*\).*/replay_\1/p' fuzz/CMakeLists.txt)
export ASAN_OPTIONS=detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1
# The layer checks read the include lines, not the programs, and want the window's library.
ctest --test-dir build-asan --output-on-failure -j "$jobs" -E '^(hub_interop_|Layers)'
