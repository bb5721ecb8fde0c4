#!/usr/bin/env bash
# Runs open_case.script on a fresh data folder, then checks that "Date.xml" holds the kept prize:
# saved id 2 and a skin of the opened case.
set -euo pipefail
game="$1"
content="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for seed in 1 2 3; do
  "$game" --hub http://127.0.0.1:9/hub --headless --seed "$seed" --data-dir "$work/$seed" --script "$here/open_case.script"
  python3 - "$work/$seed/Date.xml" "$content/cases.json" <<'PY'
import json, re, sys
text = open(sys.argv[1]).read()
m = re.fullmatch(r'<root>\n  <InventoryDrop id="2" idItems="(\d+)" />\n</root>\n?', text)
if not m:
    sys.exit("FAIL Date.xml is not one kept prize with saved id 2:\n" + text)
starter = next(c for c in json.load(open(sys.argv[2]))["cases"] if c["id"] == "starter")
if int(m.group(1)) not in starter["itemsCase"]:
    sys.exit("FAIL the kept skin %s is not in the starter case" % m.group(1))
print("ok   seed kept skin", m.group(1))
PY
done
