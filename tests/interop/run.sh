#!/usr/bin/env bash
# Runs interop.mjs against a fresh caseroll-hub. Usage: run.sh HUB_BINARY WORK_DIR
# Installs the locked @microsoft/signalr into WORK_DIR (install.sh); skips (exit 77) only when
# Node.js or the npm registry cannot be reached.
set -euo pipefail
hub=$1
mkdir -p "$2"
work=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

bash "$here/install.sh" "$work" || exit $?

data=$(mktemp -d)
pid=""
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT

# Starts a hub with the given extra options and runs the client against it over SCHEME.
run_against() {
    local scheme=$1
    shift
    local log="$data/hub-$scheme.log" port=""
    # Made here, not by the hub's redirection, so the first read below never races its start.
    : >"$log"
    "$hub" --listen 127.0.0.1:0 --data-dir "$data/$scheme" --hash-cost minimal \
        --min-version 1.0.0 "$@" 2>"$log" &
    pid=$!
    for _ in $(seq 1 100); do
        port=$(sed -n 's/.*listening on \(tls \)\{0,1\}127\.0\.0\.1:\([0-9]*\).*/\2/p' "$log" | head -1)
        [ -n "$port" ] && break
        sleep 0.1
    done
    if [ -z "$port" ]; then
        echo "caseroll-hub did not start:"
        cat "$log"
        return 1
    fi
    echo "--- $scheme"
    HUB_URL="$scheme://127.0.0.1:$port/hub" INTEROP_DIR="$work" node "$here/interop.mjs" ||
        { echo "--- hub log"; cat "$log"; return 1; }
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

run_against http
# The same over TLS, with a certificate made for this run and trusted by this run only.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1" -keyout "$data/key.pem" -out "$data/cert.pem" \
    2>/dev/null
NODE_EXTRA_CA_CERTS="$data/cert.pem" run_against https \
    --tls-cert "$data/cert.pem" --tls-key "$data/key.pem"
