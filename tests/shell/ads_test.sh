#!/usr/bin/env bash
# Rewarded videos end to end: the game in a window under Xvfb (real time, so the hub's replies
# land between frames) against the real hub. A watched video after "Sell ×2" in the selling
# window pays twice the price and takes exactly that skin from Date.xml; with the hub's ads off,
# the case prize's "Sell ×2" finds no video and the prize can still be kept.
# Pictures are kept in $CASEROLL_SHOTS_DIR when set.
set -u
game="$1"
hub="$2"
content="$3"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid"; rm -rf "$work"' EXIT
fail() { echo "FAIL $*"; cat "$work/game.log" "$work/hub.log" 2>/dev/null; exit 1; }
shots="${CASEROLL_SHOTS_DIR:-$work/shots}"
mkdir -p "$shots"
price() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['item'][int(sys.argv[2])]['itemsPricent'])" "$content/catalogue.json" "$1"; }
money() { python3 -c "import sys; print(format(float(sys.argv[1]), '.7g') + ' \$')" "$1"; }

start_hub() {
  [ -n "$pid" ] && kill "$pid" && wait "$pid" 2>/dev/null
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  "$hub" --listen "127.0.0.1:$port" --data-dir "$work/hub" "$@" > "$work/hub.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/time" > /dev/null && return 0
    sleep 0.1
  done
  fail "the hub did not start"
}
play() {  # data folder, script
  (cd "$shots" && SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --data-dir "$1" --hub "http://127.0.0.1:$port/hub" --script "$2") > "$work/game.log" 2>&1
}

# The selling window's doubled sale, watched to the end.
start_hub
mkdir -p "$work/sell"
printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idItems="0" />\n  <InventoryDrop id="4" idItems="12" />\n</root>' > "$work/sell/Date.xml"
printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idItems="0" />\n</root>' > "$work/after-sale.xml"
# 250 to start, 50 for the first day, twice the skin's price.
paid=$(money "$(python3 -c "print(250 + 50 + 2 * $(price 12))")")
cat > "$work/sell.script" <<SCRIPT
wait 4
screenshot ads-consent.png
expect /Canvas/Modals/PanelPrivacyPolicy active true
click /Canvas/Modals/PanelPrivacyPolicy/Panel/Accept
click /Canvas/Modals/DailyRewardPanel/Panel/OkButton
click /Canvas/BottomBar/InventoryButton
wait 1
click /Canvas/Center/Inventory/Content/Drop_4
wait 0.5
screenshot ads-selling-x2.png
click /Canvas/Modals/SellingWindow/Panel/SellX2
wait 1.5
expect /AdPlayer/Screen active true
screenshot ads-video.png
wait 15
click /AdPlayer/Screen/Close
wait 0.5
expect /AdPlayer/Screen active false
expect /Canvas/Modals/SellingWindow active false
expect /Canvas/TopBar/BalancePill/Balance text $paid
quit
SCRIPT
play "$work/sell" "$work/sell.script" || fail "the doubled sale (exit $?)"
cmp -s "$work/sell/Date.xml" "$work/after-sale.xml" ||
  fail "after the doubled sale Date.xml holds: $(cat "$work/sell/Date.xml")"
grep -q "ads: impression (consent" "$work/hub.log" && grep -q "ads: completion (consent" "$work/hub.log" ||
  fail "the hub did not count the impression and the completion with the consent"
echo "ok   a watched video pays twice the price and takes exactly that skin"

# The case prize's doubled sale with the ads off: the notice, and the prize still kept.
start_hub --ads off
mkdir -p "$work/prize"
cat > "$work/prize.script" <<'SCRIPT'
wait 4
click /Canvas/Modals/PanelPrivacyPolicy/Panel/Accept
click /Canvas/Modals/DailyRewardPanel/Panel/OkButton
click /Canvas/Center/Cases/CaseList/Viewport/Content/starter
click Open
wait 8.5
expect /Canvas/Modals/CasePanel/PanelWinDrop active true
screenshot ads-prize-x2.png
click /Canvas/Modals/CasePanel/PanelWinDrop/Panel/SellX2
wait 0.5
expect /Canvas/Modals/NoVideoReady active true
expect /Canvas/Modals/CasePanel/PanelWinDrop active true
screenshot ads-no-video.png
click /Canvas/Modals/NoVideoReady/Panel/OkButton
click Keep
expect /Canvas/Modals/CasePanel/PanelWinDrop active false
quit
SCRIPT
play "$work/prize" "$work/prize.script" || fail "the doubled prize sale with the ads off (exit $?)"
grep -q '<InventoryDrop id="2" idItems="' "$work/prize/Date.xml" ||
  fail "the prize was not kept: $(cat "$work/prize/Date.xml" 2>/dev/null)"
grep -q "ads: no fill (ads are off, consent)" "$work/hub.log" || fail "the hub filled with its ads off"
echo "ok   with the ads off the prize's doubled sale keeps the prize"
