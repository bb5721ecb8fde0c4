#!/usr/bin/env bash
# Opens the Inventory section of the game headless, sells a card and checks the file it leaves;
# then opens it on a damaged file. Stops at the first thing that is wrong.
set -euo pipefail
game="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL $*" >&2; exit 1; }
# The name, or the money text of the price, of a catalogue entry as the game shows them.
skin() {
  python3 - "$content/catalogue.json" "$1" "$2" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))["item"][int(sys.argv[2])]
print(s["name"] if sys.argv[3] == "name" else format(s["itemsPricent"], ".7g") + " $")
PY
}

mkdir -p "$work/data"
printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idItems="0" />\n  <InventoryDrop id="4" idItems="12" />\n</root>' > "$work/data/Date.xml"
printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idItems="0" />\n</root>' > "$work/after-sale.xml"
cat > "$work/sell.script" <<SCRIPT
click Inventory
wait 0.1
expect /Canvas/Center/Inventory/Empty active false
expect /Canvas/Center/Inventory/Content/Drop_3/Body text $(skin 0 name)
expect /Canvas/Center/Inventory/Content/Drop_4/Price text $(skin 12 price)
click /Canvas/Center/Inventory/Content/Drop_4
wait 0.1
expect /Canvas/Modals/SellingWindow active true
expect /Canvas/Modals/SellingWindow/Panel/Name text $(skin 12 name)
expect /Canvas/Modals/SellingWindow/Panel/Price text $(skin 12 price)
expect /Canvas/Modals/SellingWindow/Panel/SellX2 active true
click Sell
wait 0.1
expect /Canvas/Modals/SellingWindow active false
expect /Canvas/Center/Inventory/Content/Drop_2 active true
quit
SCRIPT
"$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/data" --script "$work/sell.script" > /dev/null ||
  fail "the sale script (exit $?)"
cmp -s "$work/data/Date.xml" "$work/after-sale.xml" ||
  fail "after the sale Date.xml holds: $(cat "$work/data/Date.xml")"
echo "ok   a card sold through the selling window leaves the other entries byte for byte"

# A damaged file: the player is told, the bytes are kept, the good entries stay.
mkdir -p "$work/damaged"
printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idI' > "$work/damaged.xml"
cp "$work/damaged.xml" "$work/damaged/Date.xml"
cat > "$work/damaged.script" <<'SCRIPT'
click Inventory
wait 0.1
expect /Canvas/Modals/InventoryMessage active true
expect /Canvas/Center/Inventory/Content/Drop_2 active true
click /Canvas/Modals/InventoryMessage/Panel/Ok
expect /Canvas/Modals/InventoryMessage active false
quit
SCRIPT
"$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/damaged" --script "$work/damaged.script" > /dev/null 2> "$work/log.txt" ||
  fail "the damaged-file script (exit $?): $(cat "$work/log.txt")"
cmp -s "$work"/damaged/Date.xml.damaged-* "$work/damaged.xml" || fail "the damaged bytes were not kept"
grep -q 'Date.xml is damaged' "$work/log.txt" || fail "the log does not name the damage"
echo "ok   a damaged file is kept aside, the player told, its good entry shown"
