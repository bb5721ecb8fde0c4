#!/usr/bin/env bash
# Changes the settings on a first launch, starts the game again on the same data folder and
# checks that every choice was applied; the first launch's language follows the system's.
set -u
game="$1"
dir="$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # name, condition...
  local name="$1"; shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

LC_ALL= LC_MESSAGES= LANG=uk_UA.UTF-8 "$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/data" \
  --script "$dir/settings_first_run.script" > "$work/first.txt"
check "first run on a Ukrainian system" test $? -eq 0
check "the loading screen is gone after its time" bash -c "! grep -q '^/LoadScreen' '$work/first.txt'"

LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8 "$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/data" \
  --script "$dir/settings_next_run.script"
check "next run keeps the stored English over a Russian system" test $? -eq 0

LC_ALL= LC_MESSAGES= LANG=pl_PL.UTF-8 "$game" --hub http://127.0.0.1:9/hub --headless --data-dir "$work/polish" --dump-scene > "$work/polish.txt"
check "first run on a Polish system is in English" grep -qP '^/Canvas/TopBar/SectionName\ton\tCases$' "$work/polish.txt"

[ "$failures" -eq 0 ]
