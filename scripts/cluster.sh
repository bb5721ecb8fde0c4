#!/usr/bin/env bash
# Several caseroll-hub nodes on loopback, the way a service that outgrew one machine runs:
# one PostgreSQL, one Redis, NODES hubs and HAProxy in front, all from Debian's packages.
#   cluster.sh start STATE [NODES] [HUB]   starts them (3 nodes; HUB: build/server/caseroll-hub)
#                                          and prints the lines of STATE/env
#   cluster.sh stop STATE                  stops them all and removes STATE
#   cluster.sh kill-node STATE N           ends node N with SIGKILL (what a crash looks like)
#   cluster.sh start-node STATE N          starts node N again
#   cluster.sh stop-redis STATE | start-redis STATE
# STATE/env names the addresses: LB_URL (the game's --hub and --web go there), NODE<N>_PORT,
# STORE, REDIS. Logs are in STATE/*.log.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

wait_for_port() {
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "cluster.sh: nothing answers on port $1 ($2)" >&2
  return 1
}

start_redis() {
  # shellcheck disable=SC1091
  . "$state/env"
  redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save "" --appendonly no \
    --dir "$state" --daemonize yes --pidfile "$state/redis.pid" --logfile "$state/redis.log"
  wait_for_port "$REDIS_PORT" redis-server
}

stop_pidfile() {
  local file=$1 signal=${2:-TERM} pid
  [ -f "$file" ] || return 0
  pid=$(cat "$file")
  kill "-$signal" "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$file"
}

start_node() {
  # shellcheck disable=SC1091
  . "$state/env"
  local n=$1 port_var="NODE$1_PORT"
  local port=${!port_var}
  mkdir -p "$state/node$n"
  "$HUB" --listen "127.0.0.1:$port" --store "$STORE" --redis "$REDIS" \
    --cluster-secret-file "$state/cluster-secret" --code-key "$state/code.key" \
    --data-dir "$state/node$n" --trusted-proxy 127.0.0.1 \
    $HUB_OPTIONS </dev/null >>"$state/node$n.log" 2>&1 &
  echo $! >"$state/node$n.pid"
  wait_for_port "$port" "node $n"
}

write_haproxy_config() {
  # shellcheck disable=SC1091
  . "$state/env"
  # HAProxy holds two descriptors a player (one to the player, one to a node) and a few of its
  # own, and raises its soft limit to what maxconn needs: the hard limit sets the ceiling.
  local descriptors
  descriptors=$(ulimit -Hn)
  [ "$descriptors" != unlimited ] || descriptors=1048576
  local maxconn=$(((descriptors - 200) / 2))
  {
    cat <<EOF
global
    maxconn $maxconn
    ulimit-n $descriptors
defaults
    mode http
    maxconn $maxconn
    timeout connect 2s
    timeout client 60s
    timeout server 60s
    # An upgraded WebSocket is a tunnel; the hub's pings keep it busy.
    timeout tunnel 1h
    option redispatch
    # The nodes trust this proxy's X-Forwarded-For (--trusted-proxy) for the player's address.
    option forwardfor
    retries 2
frontend hub
    bind 127.0.0.1:$LB_PORT
    default_backend nodes
backend nodes
    balance roundrobin
    option httpchk GET /healthz
    http-check expect status 200
EOF
    for n in $(seq 1 "$NODES"); do
      port_var="NODE${n}_PORT"
      echo "    server node$n 127.0.0.1:${!port_var} check inter 500ms fall 2 rise 1"
    done
  } >"$state/haproxy.cfg"
}

command=${1:?start, stop, kill-node, start-node, stop-redis or start-redis}
state=$(realpath -m "${2:?state folder}")
case "$command" in
  start)
    nodes=${3:-3}
    hub=$(realpath "${4:-$here/../build/server/caseroll-hub}")
    for tool in redis-server haproxy; do
      command -v "$tool" >/dev/null || { echo "cluster.sh: $tool is not installed (scripts/setup.sh)" >&2; exit 1; }
    done
    mkdir -p "$state"
    # Under root the database server runs as its own user and must reach its folder.
    [ "$(id -u)" -ne 0 ] || chmod 755 "$state"
    head -c 48 /dev/urandom | base64 -w0 >"$state/cluster-secret"
    # Every node checks the confirmation codes any node mailed.
    head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$state/code.key"
    echo >>"$state/code.key"
    chmod 600 "$state/cluster-secret" "$state/code.key"
    store=$(bash "$here/postgres.sh" start "$state/postgres" "$(free_port)")
    {
      echo "NODES=$nodes"
      echo "HUB=$hub"
      echo "HUB_OPTIONS='${HUB_OPTIONS:-}'"
      echo "STORE=$store"
      redis_port=$(free_port)
      echo "REDIS_PORT=$redis_port"
      echo "REDIS=redis://127.0.0.1:$redis_port"
      for n in $(seq 1 "$nodes"); do echo "NODE${n}_PORT=$(free_port)"; done
      lb_port=$(free_port)
      echo "LB_PORT=$lb_port"
      echo "LB_URL=http://127.0.0.1:$lb_port"
    } >"$state/env"
    start_redis
    for n in $(seq 1 "$nodes"); do start_node "$n"; done
    write_haproxy_config
    haproxy -D -p "$state/haproxy.pid" -f "$state/haproxy.cfg" 2>>"$state/haproxy.log"
    # shellcheck disable=SC1091
    . "$state/env"
    wait_for_port "$LB_PORT" haproxy
    cat "$state/env"
    ;;
  stop)
    [ -f "$state/env" ] || exit 0
    stop_pidfile "$state/haproxy.pid"
    for file in "$state"/node*.pid; do stop_pidfile "$file"; done
    stop_pidfile "$state/redis.pid"
    bash "$here/postgres.sh" stop "$state/postgres" || true
    rm -rf "$state"
    ;;
  kill-node)
    stop_pidfile "$state/node${3:?node}.pid" KILL
    ;;
  start-node)
    start_node "${3:?node}"
    ;;
  stop-redis)
    stop_pidfile "$state/redis.pid"
    ;;
  start-redis)
    start_redis
    ;;
  *)
    echo "usage: cluster.sh start STATE [NODES] [HUB] | stop STATE | kill-node STATE N |" \
      "start-node STATE N | stop-redis STATE | start-redis STATE" >&2
    exit 2
    ;;
esac
