#!/usr/bin/env bash
# Runs the login script against a hub address where nothing listens, and checks that a bad
# hub address is refused on the command line.
set -u
game="$1"
script="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A port that was free a moment ago: nothing answers there.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$game" --headless --data-dir "$work/data" --hub "http://127.0.0.1:$port/hub" --script "$script" || exit 1
if "$game" --headless --data-dir "$work/data" --hub "not an address" --frames 1 2> "$work/err.txt"; then
  echo "a bad hub address was accepted"; exit 1
fi
grep -q -- "--hub" "$work/err.txt" || { echo "no word about --hub:"; cat "$work/err.txt"; exit 1; }
echo ok
