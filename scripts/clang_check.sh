#!/usr/bin/env bash
# Compiles every source file of the tree with clang as well (front end only, warnings are errors),
# so code that only GCC accepts fails CI. Nothing is built: configures build-clang/ for its
# compile commands and runs each with -fsyntax-only.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
CXX=clang++ CC=clang cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCASEROLL_WERROR=ON > /dev/null
python3 - "$jobs" <<'PY'
import json, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

def check(entry):
    args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True  # an output or a dependency file's name follows
        elif arg != "-MD":
            out.append(arg)
    run = subprocess.run(out + ["-fsyntax-only"], cwd=entry["directory"],
                         capture_output=True, text=True)
    return entry["file"], run.returncode, run.stderr

entries = json.load(open("build-clang/compile_commands.json"))
failed = 0
with ThreadPoolExecutor(int(sys.argv[1])) as pool:
    for name, code, errors in pool.map(check, entries):
        if code != 0:
            failed += 1
            print(errors, end="")
            print(f"clang rejects {name}")
print(f"clang: {len(entries) - failed} of {len(entries)} files compile")
sys.exit(1 if failed else 0)
PY
