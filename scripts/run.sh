#!/usr/bin/env bash
# Sets up the machine, builds, starts caseroll-hub on its embedded store (unless a hub already
# answers on 127.0.0.1:5000, or CASEROLL_NO_HUB is set) and starts the game. Extra arguments go
# to the game (for example --headless --frames 600).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

if [ -z "${CASEROLL_NO_HUB:-}" ] && ! (exec 3<>/dev/tcp/127.0.0.1/5000) 2>/dev/null; then
    hub_data="${XDG_DATA_HOME:-$HOME/.local/share}/caseroll-hub"
    mkdir -p "$hub_data"
    build/server/caseroll-hub --data-dir "$hub_data" 2>>"$hub_data/hub.log" &
    hub_pid=$!
    trap 'kill "$hub_pid" 2>/dev/null || true; wait "$hub_pid" 2>/dev/null || true' EXIT
    echo "caseroll-hub started (log: $hub_data/hub.log, mail: $hub_data/outbox)"
fi
build/src/caseroll "$@"
