#!/usr/bin/env bash
# Installs the locked @microsoft/signalr into WORK_DIR with npm ci, once per lock file.
# Exits 77 (skipped) only when Node.js or the npm registry cannot be reached.
# Usage: install.sh WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=${1:?work folder}

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "SKIPPED: Node.js and npm are not installed (scripts/setup.sh installs them)"
    exit 77
fi
mkdir -p "$work"
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" ||
    [ ! -d "$work/node_modules/@microsoft/signalr" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$work/"
    if ! (cd "$work" && npm ci --no-audit --no-fund --loglevel=error); then
        echo "SKIPPED: npm could not install @microsoft/signalr (registry unreachable?)"
        exit 77
    fi
fi
