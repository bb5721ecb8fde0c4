#!/usr/bin/env bash
# Opens the Inventory section of the game headless, sells a card and checks the file it leaves.
set -u
game="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
check() {  # name, condition...
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; passed=$((passed + 1)); else echo "FAIL $name"; failures=$((failures + 1)); fi
}
# Name and money text of a catalogue entry, as the game shows them.
skin() { python3 -c "import json,sys; s=json.load(open('$content/catalogue.json'))['item'][$1]; print(s['name'] if '$2'=='name' else format(s['itemsPricent'],'.7g')+' \$')"; }

mkdir -p "$work/data"
printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idItems="0" />\n  <InventoryDrop id="4" idItems="12" />\n</root>' > "$work/data/Date.xml"
cat > "$work/sell.script" <<SCRIPT
click Inventory
wait 0.1
expect /Canvas/Center/Inventory/Empty active false
expect /Canvas/Center/Inventory/Content/Drop_3/Body/Name text $(skin 0 name)
expect /Canvas/Center/Inventory/Content/Drop_4/Price/Text text $(skin 12 price)
click /Canvas/Center/Inventory/Content/Drop_4
wait 0.1
expect /Canvas/Modals/SellingWindow active true
expect /Canvas/Modals/SellingWindow/Panel/Name text $(skin 12 name)
expect /Canvas/Modals/SellingWindow/Panel/Price text $(skin 12 price)
expect /Canvas/Modals/SellingWindow/Panel/SellX2 active false
click Sell
wait 0.1
expect /Canvas/Modals/SellingWindow active false
expect /Canvas/Center/Inventory/Content/Drop_2 active true
quit
SCRIPT
"$game" --headless --data-dir "$work/data" --script "$work/sell.script" > "$work/out.txt" 2> "$work/err.txt"
check "selling a card through the window passes its script" test $? -eq 0 || cat "$work/err.txt"
check "the sold entry is gone and the rest keep their bytes" \
  test "$(cat "$work/data/Date.xml")" = "$(printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idItems="0" />\n</root>')"

# A damaged file: the player is told, the bytes are kept, the good entries stay.
mkdir -p "$work/damaged"
printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idI' > "$work/damaged/Date.xml"
printf 'click Inventory\nwait 0.1\nexpect /Canvas/Modals/InventoryMessage active true\nexpect /Canvas/Center/Inventory/Content/Drop_2 active true\nclick /Canvas/Modals/InventoryMessage/Panel/Ok\nexpect /Canvas/Modals/InventoryMessage active false\nquit\n' > "$work/damaged.script"
"$game" --headless --data-dir "$work/damaged" --script "$work/damaged.script" > /dev/null 2> "$work/err-damaged.txt"
check "a damaged file shows the message and the skins that still read" test $? -eq 0 || cat "$work/err-damaged.txt"
check "the damaged bytes are kept aside" \
  test "$(cat "$work"/damaged/Date.xml.damaged-*)" = "$(printf '<root>\n  <InventoryDrop id="2" idItems="12" />\n  <InventoryDrop id="3" idI')"
check "the log names the damage" grep -q 'Date.xml is damaged' "$work/err-damaged.txt"

echo "$passed passed, $failures failed"
exit $(( failures > 0 ))
