#!/usr/bin/env bash
# Drives the game binary headless and checks what it prints and exits with.
set -u
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
check() {  # name, condition...
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; passed=$((passed + 1)); else echo "FAIL $name"; failures=$((failures + 1)); fi
}

# A fresh data folder: the balance label shows the starting balance; the store hides it.
"$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/fresh" --dump-scene > "$work/dump.txt"
check "dump exits 0" test $? -eq 0
check "balance label shows the starting balance" grep -qP '^/Canvas/TopBar/BalancePill/Balance\ton\t250 \$$' "$work/dump.txt"
check "hidden sections are off" grep -qP '^/Canvas/Center/Inventory\toff$' "$work/dump.txt"
check "settings store written" test -s "$work/fresh/settings.dat"
check "balance not readable in the store" bash -c "! grep -qa '250' '$work/fresh/settings.dat'"

# Expectations and navigation.
cat > "$work/ok.script" <<'SCRIPT'
# switch sections through the bottom bar
expect /Canvas/TopBar/SectionName text Cases
click Inventory
wait 0.2
expect /Canvas/Center/Inventory active true
expect /Canvas/Center/Cases active false
expect /Canvas/TopBar/SectionName text Inventory
click Cases
expect /Canvas/Center/Cases active true
quit
SCRIPT
"$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/fresh" --script "$work/ok.script" > /dev/null 2> "$work/err.txt"
check "a passing script exits 0" test $? -eq 0

printf 'expect /Canvas/TopBar/BalancePill/Balance text 1 $\n' > "$work/fail.script"
"$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/fresh" --script "$work/fail.script" > /dev/null 2> "$work/err.txt"
check "a failed expectation exits 1" test $? -eq 1
check "it says what it expected and found" grep -q 'expected "1 \$", found "250 \$"' "$work/err.txt"

printf 'wait 1\nfly away\n' > "$work/bad.script"
"$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/fresh" --script "$work/bad.script" > /dev/null 2> "$work/err.txt"
check "an unknown command exits 2" test $? -eq 2
check "it names the line" grep -q 'bad.script:2: unknown command "fly"' "$work/err.txt"

printf 'click No Such Button\n' > "$work/target.script"
"$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/fresh" --script "$work/target.script" > /dev/null 2> "$work/err.txt"
check "an unknown target exits 2" test $? -eq 2

printf 'screenshot shot.png\n' > "$work/shot.script"
(cd "$work" && "$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/fresh" --script "$work/shot.script") > /dev/null 2> "$work/err.txt"
check "a screenshot without a window exits 2" test $? -eq 2
check "it says the window is needed" grep -q 'shot.script:1: screenshot: screenshots need the window' "$work/err.txt"
check "and writes nothing" test ! -e "$work/shot.png"

# A damaged catalogue is named with what is wrong.
mkdir -p "$work/content" && echo '{"colors": 3}' > "$work/content/catalogue.json"
"$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/fresh" --content "$work/content" --dump-scene > /dev/null 2> "$work/err.txt"
check "a damaged catalogue stops the start with exit 1" test $? -eq 1
check "the message names the file" grep -q "$work/content/catalogue.json" "$work/err.txt"

echo "$passed passed, $failures failed"
exit $(( failures > 0 ))
