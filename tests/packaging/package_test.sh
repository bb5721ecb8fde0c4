#!/usr/bin/env bash
# Builds the two Debian packages from the build tree, unpacks them into a fresh root and checks
# every file's place and the computed dependencies, then runs the unpacked programs from outside
# the build folder: the hub on a loopback port from its packaged options file, and the game in a
# window against it. Pictures go to $CASEROLL_SHOTS_DIR when that is set.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
hub_pid=
trap '[ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/debs" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
game_deb=$(ls "$work"/debs/caseroll_*_amd64.deb)
hub_deb=$(ls "$work"/debs/caseroll-hub_*_amd64.deb)

# Dependencies: computed from the linked libraries, plus what the programs need at run time.
game_depends=$(dpkg-deb --field "$game_deb" Depends)
hub_depends=$(dpkg-deb --field "$hub_deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsodium23 \
           fonts-dejavu-core; do
    [[ "$game_depends" == *"$dep"* ]] || fail "caseroll does not depend on $dep: $game_depends"
done
for dep in libsqlite3-0 libsodium23 libssl3 adduser; do
    [[ "$hub_depends" == *"$dep"* ]] || fail "caseroll-hub does not depend on $dep: $hub_depends"
done
[[ "$hub_depends" != *libsdl2* ]] || fail "caseroll-hub depends on SDL: $hub_depends"
[ "$(dpkg-deb --info "$hub_deb" conffiles)" = /etc/caseroll-hub/caseroll-hub.conf ] ||
    fail "the hub's options file is not a conffile"

root="$work/root"
dpkg -x "$game_deb" "$root"
dpkg -x "$hub_deb" "$root"
for f in usr/bin/caseroll usr/bin/caseroll-hub \
         usr/share/caseroll/content/catalogue.json usr/share/caseroll/content/cases.json \
         usr/share/caseroll/art/sounds/music.wav usr/share/caseroll/art/sheets/status.png \
         usr/share/applications/caseroll.desktop \
         usr/share/icons/hicolor/48x48/apps/caseroll.png \
         usr/share/icons/hicolor/384x384/apps/caseroll.png \
         usr/share/caseroll-hub/content/badges.json \
         usr/lib/systemd/system/caseroll-hub.service etc/caseroll-hub/caseroll-hub.conf; do
    [ -f "$root/$f" ] || fail "$f is not in the packages"
done
[ "$(find "$root/usr/share/caseroll/art/skins" -name '*.png' | wc -l)" -gt 100 ] ||
    fail "the skins' pictures are not in the package"
[ ! -e "$root/usr/share/caseroll/art/.stamp" ] || fail "the art generator's stamp is packaged"
# Nothing in the programs points back into the source or build tree.
for program in caseroll caseroll-hub; do
    if strings "$root/usr/bin/$program" | grep -F -e "$build" -e "$source_dir/" > "$work/paths"; then
        fail "$program names build paths: $(head -3 "$work/paths")"
    fi
done
desktop-file-validate "$root/usr/share/applications/caseroll.desktop"
# The unit as systemd reads it, its program found in the unpacked root.
sed "s|/usr/bin/caseroll-hub|$root/usr/bin/caseroll-hub|" \
    "$root/usr/lib/systemd/system/caseroll-hub.service" > "$work/caseroll-hub.service"
SYSTEMD_LOG_LEVEL=notice systemd-analyze verify "$work/caseroll-hub.service" 2>&1 |
    grep -v -e "caseroll-hub.service: Command .* is not executable" > "$work/verify.log" || true
if grep -q . "$work/verify.log"; then cat "$work/verify.log"; fail "systemd-analyze verify"; fi

"$root/usr/bin/caseroll-hub" --version | grep -q "^caseroll-hub [0-9]" || fail "caseroll-hub --version"
"$root/usr/bin/caseroll" --version | grep -q "^caseroll [0-9]" || fail "caseroll --version"

# The hub from its packaged options file, with the listening address and data folder moved.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
sed -e "s|^listen = .*|listen = \"127.0.0.1:$port\"|" -e "s|^data-dir = .*|data-dir = \"$work/hub\"|" \
    "$root/etc/caseroll-hub/caseroll-hub.conf" > "$work/hub.conf"
(cd "$work" && exec "$root/usr/bin/caseroll-hub" --config "$work/hub.conf" --hash-cost minimal) \
    > "$work/hub.log" 2>&1 &
hub_pid=$!
for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/time" > /dev/null && break
    sleep 0.1
done

cd "$work"
SDL_RENDER_DRIVER=software xvfb-run -a -s "-screen 0 1280x1024x24" "$root/usr/bin/caseroll" \
    --data-dir "$work/game" --hub "http://127.0.0.1:$port/hub" \
    --script "$here/installed_game.script" > "$work/game.log" 2>&1 ||
    { cat "$work/game.log" "$work/hub.log"; fail "the installed game"; }
[ -f "$work/hub/hub.sqlite" ] || fail "the installed hub kept no store in its data folder"
if [ -n "${CASEROLL_SHOTS_DIR:-}" ]; then
    mkdir -p "$CASEROLL_SHOTS_DIR"
    cp "$work"/installed-*.png "$CASEROLL_SHOTS_DIR"/
fi
echo ok
