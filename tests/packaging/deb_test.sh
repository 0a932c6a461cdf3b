#!/usr/bin/env bash
# cpack makes the two Debian packages; dpkg-deb shows what they depend on and hold, and the game
# unpacked from its package starts on its packaged assets.
# Usage: deb_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
tmp=$(mktemp -d /tmp/skarvel-deb.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1) \
  || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
game=$(ls "$tmp"/out/skarvel_"$version"_*.deb)
rooms=$(ls "$tmp"/out/skarvel-rooms_"$version"_*.deb)

game_depends=$(dpkg-deb -f "$game" Depends)
rooms_depends=$(dpkg-deb -f "$rooms" Depends)
echo "skarvel Depends: $game_depends"
echo "skarvel-rooms Depends: $rooms_depends"
for dep in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libepoxy0 libbullet libenet7 libsqlite3-0 libgl1 fonts-dejavu-core; do
  [[ "$game_depends" == *"$dep"* ]] || fail "skarvel does not depend on $dep"
done
for dep in libc6 libstdc++6 libenet7; do
  [[ "$rooms_depends" == *"$dep"* ]] || fail "skarvel-rooms does not depend on $dep"
done
[[ "$rooms_depends" != *libsdl2* && "$rooms_depends" != *libgl1* ]] || fail "the server package pulls in the game's libraries"

dpkg-deb -c "$game" | awk '{print $6}' > "$tmp/game.list"
dpkg-deb -c "$rooms" | awk '{print $6}' > "$tmp/rooms.list"
for f in ./usr/bin/skarvel ./usr/share/skarvel/scenes/Menu.json ./usr/share/applications/org.skarvel.Skarvel.desktop \
         ./usr/share/metainfo/org.skarvel.Skarvel.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/org.skarvel.Skarvel.png \
         ./usr/share/icons/hicolor/scalable/apps/org.skarvel.Skarvel.svg ./usr/share/man/man6/skarvel.6; do
  grep -qx -- "$f" "$tmp/game.list" || fail "skarvel lacks $f"
done
for f in ./usr/bin/skarvel-rooms ./usr/lib/systemd/system/skarvel-rooms.service ./etc/skarvel/skarvel-rooms.conf \
         ./usr/share/man/man6/skarvel-rooms.6; do
  grep -qx -- "$f" "$tmp/rooms.list" || fail "skarvel-rooms lacks $f"
done
if grep -q 'skarvel-rooms' "$tmp/game.list"; then fail "the game package holds the server"; fi
dpkg-deb --ctrl-tarfile "$rooms" | tar -xO ./conffiles | grep -qx /etc/skarvel/skarvel-rooms.conf \
  || fail "the server's config is not a conffile"

mkdir "$tmp/root"
dpkg-deb -x "$game" "$tmp/root"
dpkg-deb -x "$rooms" "$tmp/root"
grep -qx 'ExecStart=/usr/bin/skarvel-rooms --config /etc/skarvel/skarvel-rooms.conf' \
  "$tmp/root/usr/lib/systemd/system/skarvel-rooms.service" || fail "the packaged unit does not start /usr/bin/skarvel-rooms"
unset SKARVEL_ASSETS
"$tmp/root/usr/bin/skarvel" --headless --frames 30 --data-dir "$tmp/data" || fail "the packaged game did not start"
echo "both packages built: $(basename "$game") $(du -h "$game" | cut -f1), $(basename "$rooms") $(du -h "$rooms" | cut -f1)"
