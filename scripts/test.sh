#!/usr/bin/env bash
# Sets up the machine, checks the code's layout (.clang-format), builds everything (warnings are
# errors), compiles it with clang as well and runs every test, then runs the unit and integration
# tests again under the address and undefined-behaviour sanitizers, and fuzzes the parsers briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Each step prints how long it took, so a slow CI run shows where its time went.
step() {
  local started=$SECONDS
  "$@"
  echo "step '$*' took $((SECONDS - started)) s"
}
step bash scripts/setup.sh
step bash scripts/format_check.sh
CASEROLL_WERROR=ON step bash scripts/build.sh
step bash scripts/clang_check.sh
step ctest --test-dir build --output-on-failure -j "$jobs"
step bash scripts/sanitize.sh
# A short fuzz of every target where clang (libFuzzer) is at hand; scripts/fuzz.sh to fuzz longer.
if command -v clang++ > /dev/null; then
  FUZZ_SECONDS=20 step bash scripts/fuzz.sh
fi
