#!/usr/bin/env bash
# A throw-away PostgreSQL server of Debian's package in a folder of its own, on loopback:
#   postgres.sh start DIR PORT   makes the cluster when DIR has none, starts it, prints its URL
#   postgres.sh stop DIR         stops it (the data stays)
# The server refuses to run as root, so as root it runs as the system's postgres user.
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bin" ] || { echo "postgres.sh: PostgreSQL is not installed (scripts/setup.sh)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

command=${1:?start or stop}
dir=$(realpath -m "${2:?data folder}")
case "$command" in
  start)
    port=${3:?port}
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      as_owner "$bin/initdb" -D "$dir/data" -U caseroll -A trust -E UTF8 --no-sync >"$dir/initdb.log"
    fi
    # Durability does not matter for a throw-away server; speed does.
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null
    as_owner "$bin/createdb" -h 127.0.0.1 -p "$port" -U caseroll caseroll 2>/dev/null || true
    echo "postgresql://caseroll@127.0.0.1:$port/caseroll"
    ;;
  stop)
    [ -f "$dir/data/postmaster.pid" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  *)
    echo "usage: postgres.sh start DIR PORT | stop DIR" >&2
    exit 2
    ;;
esac
