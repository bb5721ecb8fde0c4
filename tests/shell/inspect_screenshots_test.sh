#!/usr/bin/env bash
# Starts the hub on a free loopback port and takes the inspection screens in a window under
# Xvfb (SDL's software renderer); checks the pictures were written at the window's size, that
# each view's two angles differ and that the hub was asked once for each start of the view. Pictures are kept in
# $CASEROLL_SHOTS_DIR when set.
set -u
game="$1"
hub="$2"
dir="$3"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid"; rm -rf "$work"' EXIT
shots="${CASEROLL_SHOTS_DIR:-$work/shots}"
mkdir -p "$shots"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$hub" --listen "127.0.0.1:$port" --data-dir "$work/hub" > "$work/hub.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$port/time" > /dev/null && break
  sleep 0.1
done
(cd "$shots" && SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --seed 5 --data-dir "$work/game" --hub "http://127.0.0.1:$port/hub" \
  --script "$dir/inspect_screenshots.script") > "$work/game.log" 2>&1 ||
  { cat "$work/game.log" "$work/hub.log"; echo "FAIL the script did not run in the window"; exit 1; }
names=(prize-inspect-front prize-inspect-turned inventory-inspect-front inventory-inspect-turned)
for n in "${names[@]}"; do
  size=$(identify -format '%wx%h' "$shots/$n.png")
  [ "$size" = 540x960 ] || { echo "FAIL $n.png is $size"; exit 1; }
done
for view in prize inventory; do
  cmp -s "$shots/$view-inspect-front.png" "$shots/$view-inspect-turned.png" &&
    { echo "FAIL the $view inspection did not turn"; exit 1; }
done
asked=$(grep -c "skin picture .*\.jpg" "$work/hub.log")
[ "$asked" -eq 2 ] || { cat "$work/hub.log"; echo "FAIL the hub was asked $asked times for a picture, not 2"; exit 1; }
echo "ok   ${#names[@]} inspection screens in $shots"
