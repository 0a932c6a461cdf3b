#!/usr/bin/env bash
# The installed desktop entry, AppStream metainfo and systemd unit pass their own tools.
# Usage: validate_test.sh PREFIX
set -euo pipefail
prefix=$1
id=org.skarvel.Skarvel
for f in "$prefix/share/icons/hicolor/256x256/apps/$id.png" "$prefix/share/icons/hicolor/scalable/apps/$id.svg"; do
  [[ -s "$f" ]] || { echo "FAIL: no icon $f" >&2; exit 1; }
done
file "$prefix/share/icons/hicolor/256x256/apps/$id.png" | grep -q '256 x 256' || { echo "FAIL: the PNG icon is not 256 px" >&2; exit 1; }
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
unit="$prefix/lib/systemd/system/skarvel-rooms.service"
grep -q "^ExecStart=$prefix/bin/skarvel-rooms --config $prefix/etc/skarvel/skarvel-rooms.conf\$" "$unit" \
  || { echo "FAIL: the unit does not start the installed server with its config: $(grep ExecStart "$unit")" >&2; exit 1; }
# The server reads the config file the unit gives it: the shipped one, kept to loopback here (and
# the port from the command line wins, so that the test takes a free one).
log=$(mktemp /tmp/skarvel-rooms-conf.XXXXXX)
conf=$(mktemp /tmp/skarvel-rooms-conf.XXXXXX)
trap 'rm -f "$log" "$conf"' EXIT
grep -q '^bind = "0.0.0.0"$' "$prefix/etc/skarvel/skarvel-rooms.conf" || { echo "FAIL: the service does not listen on every address" >&2; exit 1; }
sed 's/^bind = .*/bind = "127.0.0.2"/' "$prefix/etc/skarvel/skarvel-rooms.conf" > "$conf"
"$prefix/bin/skarvel-rooms" --config "$conf" --port 0 2> "$log" &
server=$!
for _ in $(seq 100); do grep -q 'serving on' "$log" && break; sleep 0.05; done
kill -TERM "$server"
wait "$server" || { cat "$log" >&2; echo "FAIL: the server did not stop cleanly" >&2; exit 1; }
grep -q 'serving on 127.0.0.2:' "$log" || { cat "$log" >&2; echo "FAIL: the config's bind address was not used" >&2; exit 1; }
# verify looks the unit's man page up too: the installed one.
out=$(MANPATH="$prefix/share/man" SYSTEMD_LOG_LEVEL=notice systemd-analyze verify "$unit" 2>&1) || { echo "$out" >&2; exit 1; }
if [[ -n "$out" ]]; then echo "FAIL: systemd-analyze verify has remarks:" >&2; echo "$out" >&2; exit 1; fi
echo "desktop entry, metainfo and unit validate"
