#!/usr/bin/env bash
# Sets up the machine, builds everything (warnings are errors) and runs every test, then runs the
# unit and integration tests again under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
CASEROLL_WERROR=ON bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs"
bash scripts/sanitize.sh
