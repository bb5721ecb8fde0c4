#!/usr/bin/env bash
# Sets up the machine, checks the code's layout (.clang-format), builds everything (warnings are
# errors) and runs every test, then runs the unit and integration tests again under the address
# and undefined-behaviour sanitizers, and fuzzes the parsers briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format_check.sh
CASEROLL_WERROR=ON bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs"
bash scripts/sanitize.sh
# A short fuzz of every target where clang (libFuzzer) is at hand; scripts/fuzz.sh to fuzz longer.
if command -v clang++ > /dev/null; then
  FUZZ_SECONDS=20 bash scripts/fuzz.sh
fi
