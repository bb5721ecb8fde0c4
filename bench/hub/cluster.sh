#!/usr/bin/env bash
# One node against three behind HAProxy, both on PostgreSQL + Redis, in one sitting; how the
# cores are shared out is said at the top of cluster.py. Takes the hub bench lock for each run.
# Usage: bench/hub/cluster.sh [BUILD_DIR]   (RUNS=N for another number of runs, LAYOUT="2 cores"
# or LAYOUT="1 core each" for one layout only)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
exec python3 "$here/cluster.py" --build "$build" --runs "${RUNS:-3}" ${LAYOUT:+--layout "$LAYOUT"}
