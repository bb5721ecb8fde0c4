#!/usr/bin/env bash
# Side by side: caseroll-hub and the Node.js reference (bench/hub/node), each on cores 0-1,
# driven by hub_load on cores 2-3, three runs each; prints the medians as a table.
# Usage: bench/hub/compare.sh [BUILD_DIR]   (RUNS=N for another number of runs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
work="$build/bench-hub"
mkdir -p "$work/node"
if ! cmp -s "$here/node/package-lock.json" "$work/node/package-lock.json" ||
    [ ! -d "$work/node/node_modules/ws" ]; then
    cp "$here/node/package.json" "$here/node/package-lock.json" "$work/node/"
    (cd "$work/node" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$here/node/server.mjs" "$work/node/"
exec python3 "$here/compare.py" --load "$build/bench/hub/hub_load" \
    --hub "$build/server/caseroll-hub" --node "$work/node/server.mjs" \
    --badges "$here/../../content/badges.json" --work "$work" --runs "${RUNS:-3}"
