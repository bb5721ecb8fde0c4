#!/usr/bin/env bash
# Runs the game in a window under Xvfb in Russian and in English: a first start switches the
# larger text on, the next one takes a picture of every screen with it. Checks each picture is
# written, the window's size and not one colour; the pictures are for looking at, kept in
# $CASEROLL_SHOTS_DIR/<language> when that is set.
set -u
game="$(realpath "$1")"
dir="$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # name, condition...
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}
run() {  # language folder, locale, script
  (cd "$1" && LC_ALL= LC_MESSAGES= LANG="$2" SDL_RENDER_DRIVER=software \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --hub http://127.0.0.1:9/hub \
    --data-dir "$work/data-$(basename "$1")" --script "$3") > "$work/out.txt" 2>&1
  local status=$?
  check "$(basename "$1"): $(basename "$3") exits 0" test $status -eq 0
  [ $status -eq 0 ] || grep -v '^ALSA' "$work/out.txt"
}

screens=(cases casepanel odds strip prize inventory minigames contracts craft roulette profile luck
  chat settings)
for language in ru:ru_RU.UTF-8 en:en_US.UTF-8; do
  name="${language%%:*}"
  shots="${CASEROLL_SHOTS_DIR:-$work/shots}/$name"
  mkdir -p "$shots"
  run "$shots" "${language#*:}" "$(realpath "$dir/large_text_switch.script")"
  run "$shots" "${language#*:}" "$(realpath "$dir/large_text_screens.script")"
  for s in "${screens[@]}"; do
    png="$shots/$s.png"
    check "$name/$s.png written" test -s "$png"
    [ -s "$png" ] || continue
    read -r w h colours < <(identify -format '%w %h %k\n' "$png")
    check "$name/$s.png is 540x960 (got ${w}x${h})" test "$w" -eq 540 -a "$h" -eq 960
    check "$name/$s.png is not one colour (got $colours)" test "$colours" -gt 1
  done
done
exit $(( failures > 0 ))
