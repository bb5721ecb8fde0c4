#!/usr/bin/env bash
# Fails when a C++ file of ours is not as .clang-format lays it out; `clang-format -i FILE` mends
# it. The layer check's fixture keeps its own line numbers and is left as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' ':!tests/layers/fixture/**' | xargs clang-format --dry-run --Werror
