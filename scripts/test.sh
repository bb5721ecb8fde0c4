#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs"
# A short fuzz of every target where clang (libFuzzer) is at hand; scripts/fuzz.sh to fuzz longer.
if command -v clang++ > /dev/null; then
  bash scripts/fuzz.sh
fi
