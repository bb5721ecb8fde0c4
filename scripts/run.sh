#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game. Extra arguments go to the game
# (for example --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/src/caseroll "$@"
