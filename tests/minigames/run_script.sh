#!/usr/bin/env bash
# Plays one mini-game script headless on a data folder that starts with NAME.start.xml as its
# inventory, then checks that Date.xml ends as NAME.end.xml, byte for byte. The seed is fixed,
# so every draw (contract window, craft roll, wheel speed) is the same on every run.
set -euo pipefail
game="$1"
script="$2"
base="${script%.script}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp "$base.start.xml" "$work/data/Date.xml"
status=0
"$game" --hub http://127.0.0.1:9/hub --headless --seed 1 --data-dir "$work/data" --script "$script" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL $(basename "$script"): the script stopped (exit $status)" >&2; exit 1; }
cmp -s "$work/data/Date.xml" "$base.end.xml" ||
  { echo "FAIL $(basename "$script"): Date.xml holds" >&2; cat "$work/data/Date.xml" >&2; exit 1; }
echo "ok   $(basename "$script")"
