#!/usr/bin/env bash
# One PostgreSQL server for a test run: `start STATE` leaves its URL in STATE/url,
# `stop STATE` ends it and removes its data. Without the server installed, `start` leaves the
# reason in STATE/url.missing, where the tests find it and skip, and exits 77 (skipped).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
state=${2:?state folder}
mkdir -p "$state"
case "${1:?start or stop}" in
  start)
    rm -f "$state/url.missing"
    if ! ls -d /usr/lib/postgresql/*/bin/postgres >/dev/null 2>&1; then
      echo "PostgreSQL is not installed (scripts/setup.sh installs it)" | tee "$state/url.missing"
      exit 77
    fi
    [ -f "$state/dir" ] && bash "$here/../../scripts/postgres.sh" stop "$(cat "$state/dir")" || true
    dir=$(mktemp -d /tmp/caseroll-pg.XXXXXX)
    chmod 755 "$dir"
    echo "$dir" >"$state/dir"
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    bash "$here/../../scripts/postgres.sh" start "$dir" "$port" >"$state/url"
    ;;
  stop)
    [ -f "$state/dir" ] || exit 0
    dir=$(cat "$state/dir")
    bash "$here/../../scripts/postgres.sh" stop "$dir"
    rm -rf "$dir" "$state/dir" "$state/url"
    ;;
esac
