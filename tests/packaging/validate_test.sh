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
# The config file is one the server reads (it refuses an unknown or malformed one).
"$prefix/bin/skarvel-rooms" --config "$prefix/etc/skarvel/skarvel-rooms.conf" --help > /dev/null
# verify looks the unit's man page up too: the installed one.
out=$(MANPATH="$prefix/share/man" SYSTEMD_LOG_LEVEL=notice systemd-analyze verify "$unit" 2>&1) || { echo "$out" >&2; exit 1; }
if [[ -n "$out" ]]; then echo "FAIL: systemd-analyze verify has remarks:" >&2; echo "$out" >&2; exit 1; fi
echo "desktop entry, metainfo and unit validate"
