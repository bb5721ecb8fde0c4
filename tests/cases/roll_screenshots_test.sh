#!/usr/bin/env bash
# Takes the case screens in a window under Xvfb (SDL's software renderer) and checks that every
# picture was written at the window's size and that they all differ (the strip moved between
# its two). Pictures are kept in $CASEROLL_SHOTS_DIR when set.
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots="${CASEROLL_SHOTS_DIR:-$work/shots}"
mkdir -p "$shots"
(cd "$shots" && SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --hub http://127.0.0.1:9/hub --seed 11 --data-dir "$work/data" --script "$here/roll_screenshots.script") > "$work/out.txt" 2>&1 \
  || { cat "$work/out.txt"; echo "FAIL the script did not run in the window"; exit 1; }
names=(case-list case-panel odds strip-early strip-later prize luck)
for n in "${names[@]}"; do
  size=$(identify -format '%wx%h' "$shots/$n.png")
  [ "$size" = 540x960 ] || { echo "FAIL $n.png is $size"; exit 1; }
done
distinct=$(cd "$shots" && md5sum "${names[@]/%/.png}" | cut -d' ' -f1 | sort -u | wc -l)
[ "$distinct" -eq ${#names[@]} ] || { echo "FAIL only $distinct of ${#names[@]} pictures differ"; exit 1; }
echo "ok   ${#names[@]} case screens in $shots"
