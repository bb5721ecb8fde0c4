#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every source file of ours; fails on a
# finding. Configures build-tidy/ with clang for its compile commands (nothing is built).
# Usage: tidy.sh [FILE-REGEX]   (default: the whole tree)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)
CXX=clang++ cmake -S . -B build-tidy -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
run-clang-tidy -p build-tidy -j "$jobs" -quiet "${1:-$root/(src|server|tests|tools|bench)/}"
