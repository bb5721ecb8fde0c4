#!/usr/bin/env bash
# Starts the hub on a free loopback port with one promo code, then plays two starts of the game
# against it on one data folder. In a window under Xvfb: the window runs in real time, so the
# script's waits leave the requests time to finish (headless frames outrun them).
set -u
game="$1"
hub="$2"
dir="$3"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid"; rm -rf "$work"' EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$hub" promo --data-dir "$work/hub" add WELCOME 100 10 > /dev/null || exit 1
"$hub" --listen "127.0.0.1:$port" --data-dir "$work/hub" > "$work/hub.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$port/time" > /dev/null && break
  sleep 0.1
done
for start in first second; do
  SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --data-dir "$work/game" --hub "http://127.0.0.1:$port/hub" \
    --script "$dir/rewards_${start}_start.script" > "$work/game.log" 2>&1 ||
    { echo "$start start failed:"; cat "$work/game.log" "$work/hub.log"; exit 1; }
done
echo ok
