#!/usr/bin/env bash
# Starts a cluster (scripts/cluster.sh: PostgreSQL, Redis, three nodes, HAProxy) and runs
# cluster.mjs against it. Usage: run.sh HUB_BINARY WORK_DIR
# Skips (exit 77) only when a server it needs is not installed or npm cannot be reached.
set -euo pipefail
hub=$1
mkdir -p "$2"
work=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../../scripts

for tool in redis-server haproxy; do
    command -v "$tool" >/dev/null ||
        { echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done
ls /usr/lib/postgresql/*/bin/postgres >/dev/null 2>&1 ||
    { echo "SKIPPED: PostgreSQL is not installed (scripts/setup.sh installs it)"; exit 77; }
bash "$here/../interop/install.sh" "$work" || exit $?

state=$(mktemp -d /tmp/caseroll-cluster.XXXXXX)
# The database server runs as its own user under root and must reach its folder.
chmod 755 "$state"
trap 'bash "$scripts/cluster.sh" stop "$state"' EXIT
HUB_OPTIONS="--hash-cost minimal --min-version 1.0.0" \
    bash "$scripts/cluster.sh" start "$state" 3 "$hub" >/dev/null
if ! CLUSTER_STATE="$state" CLUSTER_SCRIPT="$scripts/cluster.sh" INTEROP_DIR="$work" \
    node "$here/cluster.mjs"; then
    for log in "$state"/*.log; do echo "--- $log"; tail -n 40 "$log"; done
    exit 1
fi
