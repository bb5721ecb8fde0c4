#!/usr/bin/env bash
# The game killed (SIGKILL) in the middle of a case roll and of a roulette spin, in a window under
# Xvfb, then started again: the roll is finished with the prize it was drawn with, never given
# back and never drawn again. Each case checks the files and the screen of the next start.
# The resumed roll's picture is kept in $CASEROLL_SHOTS_DIR when set.
set -euo pipefail

# Runs the game GAME with SCRIPT on DATA and kills it with SIGKILL as soon as the script has taken
# the picture $DATA.kill.png, which it does while the strip or the wheel still has seconds of game
# time to run. Scripts run at a fixed step as fast as frames are drawn, so a wall-clock delay would
# miss the roll on a fast machine. Called again inside the window.
if [ "${1:-}" = --kill-mid-roll ]; then
  game="$2" data="$3" script="$4"
  "$game" --hub http://127.0.0.1:9/hub --seed 4 --data-dir "$data" --script "$script" > "$data.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 3000); do
    [ -e "$data.kill.png" ] || ! kill -0 "$pid" 2> /dev/null && break
    sleep 0.01
  done
  kill -9 "$pid" 2> /dev/null || { echo "the game ended before the moment to kill it" >&2; exit 1; }
  wait "$pid" 2> /dev/null || true
  [ -e "$data.kill.png" ] || { echo "the script never reached the moment to kill it" >&2; exit 1; }
  [ -e "$data/journal.dat" ] || { echo "the roll under way has no record" >&2; exit 1; }
  exit 0
fi

game="$1"
content="$2"
minigames="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots="${CASEROLL_SHOTS_DIR:-$work/shots}"
mkdir -p "$shots"
fail() { echo "FAIL $*" >&2; exit 1; }
hub=(--hub http://127.0.0.1:9/hub)
in_window() { SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

inventory() {
  printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idItems="0" />\n  <InventoryDrop id="4" idItems="12" />\n</root>'
}
# The saved id and catalogue id of the fourth entry: the kept prize.
prize_of() {
  python3 - "$1" <<'PY'
import re, sys
entries = re.findall(r'<InventoryDrop id="(\d+)" idItems="(\d+)" />', open(sys.argv[1]).read())
print(*entries[3]) if len(entries) == 4 else print("none")
PY
}

# 1. A case roll with the saved-id counter lost (no settings beside a "Date.xml" holding ids up
# to 4). The same roll run whole keeps saved id 5: the next free one, never an older skin's.
cat > "$work/open.script" <<'SCRIPT'
click /Canvas/Center/Cases/CaseList/Viewport/Content/starter
click Open
wait 12
click Keep
quit
SCRIPT
mkdir -p "$work/whole"
inventory > "$work/whole/Date.xml"
"$game" "${hub[@]}" --headless --seed 4 --data-dir "$work/whole" --script "$work/open.script" > /dev/null 2>&1 ||
  fail "the whole roll (exit $?)"
read -r whole_id whole_skin <<< "$(prize_of "$work/whole/Date.xml")"
[ "$whole_id" = 5 ] || fail "the whole roll kept saved id $whole_id beside ids 2 to 4"

mkdir -p "$work/case"
inventory > "$work/case/Date.xml"
# The same roll, killed a second into the strip's run (the picture changes nothing in the game).
sed "s|^wait 12\$|wait 1\nscreenshot $work/case.kill.png\nwait 11|" "$work/open.script" > "$work/kill.script"
in_window bash "$0" --kill-mid-roll "$game" "$work/case" "$work/kill.script" || fail "the case roll was not killed mid-roll"
[ -e "$work/case/journal.dat" ] || fail "the killed roll left no record"
cmp -s "$work/case/Date.xml" <(inventory) || fail "the killed roll changed Date.xml: $(cat "$work/case/Date.xml")"

# The next start: the same prize as the whole roll, kept, the price not given back; the case panel
# shows it. Selling it from the panel sells that skin and leaves the older ones alone.
price=$(python3 - "$content/catalogue.json" "$whole_skin" <<'PY'
import json, sys
print(format(json.load(open(sys.argv[1]))["item"][int(sys.argv[2])]["itemsPricent"], ".7g"))
PY
)
name=$(python3 - "$content/catalogue.json" "$whole_skin" <<'PY'
import json, sys
print(json.load(open(sys.argv[1]))["item"][int(sys.argv[2])]["name"])
PY
)
after_sale=$(python3 -c "print(format(249 + $price, '.7g'))")
cat > "$work/resume.script" <<SCRIPT
wait 0.2
expect /Canvas/Modals/InventoryMessage/Panel/Text text Your last case opening was cut short and has been finished: your prize, $name ($price \$), is in your inventory.
expect /Canvas/TopBar/BalancePill/Balance text 249 \$
expect /Canvas/Modals/CasePanel active true
expect /Canvas/Modals/CasePanel/Roll active true
expect /Canvas/Modals/CasePanel/PanelWinDrop active true
expect /Canvas/Modals/CasePanel/PanelWinDrop/Panel/Name text $name
click /Canvas/Modals/InventoryMessage/Panel/Ok
wait 1.6
click Decline
wait 0.5
screenshot resumed-roll.png
click Sell
expect /Canvas/Modals/CasePanel/PanelWinDrop active false
expect /Canvas/TopBar/BalancePill/Balance text $after_sale \$
quit
SCRIPT
(cd "$shots" && in_window "$game" "${hub[@]}" --seed 5 --data-dir "$work/case" --script "$work/resume.script") > "$work/resume.log" 2>&1 ||
  { cat "$work/resume.log" >&2; fail "the start after the killed roll"; }
cmp -s "$work/case/Date.xml" <(inventory) ||
  fail "after selling the finished roll's prize Date.xml holds: $(cat "$work/case/Date.xml")"
[ ! -e "$work/case/journal.dat" ] || fail "the record stays after the roll was finished"
grep -q "finished as drawn" "$work/resume.log" || fail "the log does not say the roll was finished"
echo "ok   a case roll killed mid-roll is finished at the next start with its prize, saved id 5"

# 2. A roulette spin: the 252 $ skin bet on black; the player leaves the roulette and comes back
# to the same spin, and the game is killed while the wheel turns. Played whole, the same spin
# wins 504 $ (roulette.script).
cat > "$work/spin.script" <<'SCRIPT'
click Mini-games
click /Canvas/Center/MiniGames/Roulette/Play
wait 0.1
click /Canvas/Center/MiniGamesRoulette/Choice/Colors/ColorBlack
click /Canvas/Center/MiniGamesRoulette/Choice/ChoiceDrop/Viewport/Content/Drop_30
click /Canvas/Center/MiniGamesRoulette/Choice/Bet
wait 0.1
click /Canvas/Center/MiniGamesRoulette/Roulette/Spin
wait 0.5
click /Canvas/BottomBar/CasesButton
click Mini-games
click /Canvas/Center/MiniGames/Roulette/Play
wait 0.1
expect /Canvas/Center/MiniGamesRoulette/Roulette/Bet text Bet: MAG-7 | Pine Cascade, 252 $ on Black
expect /Canvas/Center/MiniGamesRoulette/Choice active false
wait 0.5
screenshot KILL
wait 30
quit
SCRIPT
sed -i "s|^screenshot KILL\$|screenshot $work/spin.kill.png|" "$work/spin.script"
mkdir -p "$work/spin"
cp "$minigames/roulette.start.xml" "$work/spin/Date.xml"
in_window bash "$0" --kill-mid-roll "$game" "$work/spin" "$work/spin.script" || fail "the spin was not killed mid-spin"
! grep -q "expect:" "$work/spin.log" || fail "while the wheel turned: $(grep "expect:" "$work/spin.log")"
cat > "$work/settled.script" <<'SCRIPT'
wait 0.2
expect /Canvas/Modals/InventoryMessage/Panel/Text text Your last roulette spin was cut short and has been finished: you win +504 $
expect /Canvas/TopBar/BalancePill/Balance text 754 $
click /Canvas/Modals/InventoryMessage/Panel/Ok
wait 1.6
click Decline
click Mini-games
click /Canvas/Center/MiniGames/Roulette/Play
wait 0.1
expect /Canvas/Center/MiniGamesRoulette/Choice active true
expect /Canvas/Center/MiniGamesRoulette/Choice/ChoiceDrop/Viewport/Content/Drop_31 active true
quit
SCRIPT
in_window "$game" "${hub[@]}" --seed 5 --data-dir "$work/spin" --script "$work/settled.script" > "$work/settled.log" 2>&1 ||
  { cat "$work/settled.log" >&2; fail "the start after the killed spin"; }
cmp -s "$work/spin/Date.xml" "$minigames/roulette.end.xml" ||
  fail "after the killed spin Date.xml holds: $(cat "$work/spin/Date.xml")"
echo "ok   a roulette spin killed mid-spin is finished at the next start: +504 $, the stake spent"
