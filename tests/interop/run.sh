#!/usr/bin/env bash
# Runs interop.mjs against a fresh caseroll-hub. Usage: run.sh HUB_BINARY WORK_DIR
# Installs the locked @microsoft/signalr into WORK_DIR with npm ci; skips (exit 77) only when
# Node.js or the npm registry cannot be reached.
set -euo pipefail
hub=$1
mkdir -p "$2"
work=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "SKIPPED: Node.js and npm are not installed (scripts/setup.sh installs them)"
    exit 77
fi
mkdir -p "$work"
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" ||
    [ ! -d "$work/node_modules/@microsoft/signalr" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$work/"
    if ! (cd "$work" && npm ci --no-audit --no-fund --loglevel=error); then
        echo "SKIPPED: npm could not install @microsoft/signalr (registry unreachable?)"
        exit 77
    fi
fi

data=$(mktemp -d)
log="$data/hub.log"
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
"$hub" --listen 127.0.0.1:0 --data-dir "$data" --hash-cost minimal --min-version 1.0.0 \
    2>"$log" &
pid=$!
port=""
for _ in $(seq 1 100); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -1)
    [ -n "$port" ] && break
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "caseroll-hub did not start:"
    cat "$log"
    exit 1
fi
HUB_URL="http://127.0.0.1:$port/hub" INTEROP_DIR="$work" \
    node "$here/interop.mjs" || { echo "--- hub log"; cat "$log"; exit 1; }
