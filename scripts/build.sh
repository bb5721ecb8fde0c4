#!/usr/bin/env bash
# Configures and builds Caseroll into build/ (Release with debug info; installed under /usr, as
# the Debian packages are). Safe to run again. CASEROLL_WERROR=ON makes warnings errors (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCASEROLL_WERROR="${CASEROLL_WERROR:-OFF}" > /dev/null
cmake --build build -j "$jobs"
