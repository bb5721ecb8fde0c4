#!/usr/bin/env bash
# Runs the game in a window under Xvfb with SDL's software renderer, switches through every
# section and checks the screenshots: written, the window's size, more than one colour, and each
# different from the others. Pictures are kept in $CASEROLL_SHOTS_DIR when set.
set -u
game="$1"
script="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots="${CASEROLL_SHOTS_DIR:-$work/shots}"
mkdir -p "$shots"
failures=0
check() {  # name, condition...
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

(cd "$shots" && SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --data-dir "$work/data" --script "$script") > "$work/out.txt" 2>&1
status=$?
check "the script runs in the window and exits 0" test $status -eq 0
[ $status -eq 0 ] || cat "$work/out.txt"

sections=(cases inventory minigames profile chat settings)
for s in "${sections[@]}"; do
  png="$shots/$s.png"
  check "$s.png written" test -s "$png"
  [ -s "$png" ] || continue
  read -r w h colours < <(identify -format '%w %h %k\n' "$png")
  check "$s.png is 540x960 (got ${w}x${h})" test "$w" -eq 540 -a "$h" -eq 960
  check "$s.png is not one colour (got $colours)" test "$colours" -gt 1
done
distinct=$(cd "$shots" && md5sum "${sections[@]/%/.png}" 2>/dev/null | cut -d' ' -f1 | sort -u | wc -l)
check "every section looks different ($distinct of ${#sections[@]})" test "$distinct" -eq ${#sections[@]}
exit $(( failures > 0 ))
