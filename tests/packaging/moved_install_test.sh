#!/usr/bin/env bash
# An installed tree copied elsewhere plays A1 with the bot, and neither the game nor anything it
# starts opens (or tries to open) a file of the source checkout or of the tree it was copied from.
# Usage: moved_install_test.sh PREFIX SOURCE_DIR VERSION
set -euo pipefail
prefix=$1 source=$2 version=$3
tmp=$(mktemp -d /tmp/skarvel-moved.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp -a "$prefix" "$tmp/moved"
unset SKARVEL_ASSETS
game="$tmp/moved/bin/skarvel"

strace -f -qq --seccomp-bpf -e trace=open,openat -o "$tmp/opened.log" \
  "$game" --headless --play A1 --bot --data-dir "$tmp/data" > "$tmp/out.log" 2> "$tmp/err.log" \
  || { cat "$tmp/err.log" >&2; fail "the moved game exited with $?"; }
cat "$tmp/out.log"
grep -q '^A1 won ' "$tmp/out.log" || fail "the bot did not win A1: $(cat "$tmp/out.log" "$tmp/err.log")"
grep -q "\"$tmp/moved/share/skarvel/scenes/" "$tmp/opened.log" || fail "the moved game read no scene of its own tree"
for place in "$source" "$prefix"; do
  if grep -F "\"$place/" "$tmp/opened.log" | head -5 | grep .; then fail "files under $place were opened"; fi
done

# Both binaries say the project's version.
[[ "$("$game" --version)" == "skarvel $version" ]] || fail "skarvel --version: $("$game" --version)"
rooms_version=$("$tmp/moved/bin/skarvel-rooms" --version)
[[ "$rooms_version" == "skarvel-rooms $version" ]] || fail "skarvel-rooms --version: $rooms_version"

# The man pages are in step with --help: every long flag the binary has is in its page.
for bin in skarvel skarvel-rooms; do
  page="$tmp/moved/share/man/man6/$bin.6"
  [[ -s "$page" ]] || fail "no man page $page"
  for flag in $("$tmp/moved/bin/$bin" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -- "${flag//-/\\\\-}" "$page" || grep -q -- "$flag" "$page" || fail "$bin.6 does not know $flag"
  done
done

# Without its assets the game says where it looked, and starts nothing.
rm -rf "$tmp/moved/share/skarvel"
if "$game" --headless --frames 1 --data-dir "$tmp/data" 2> "$tmp/missing.log"; then fail "started without assets"; fi
grep -q "$tmp/moved/share/skarvel (beside the executable)" "$tmp/missing.log" || fail "$(cat "$tmp/missing.log")"
if grep -q "$source" "$tmp/missing.log"; then fail "the installed game looked in the checkout: $(cat "$tmp/missing.log")"; fi
if "$game" --headless --frames 1 --data-dir "$tmp/data" --assets "$tmp/nowhere" 2> "$tmp/flag.log"; then fail "started on a missing --assets"; fi
grep -q "$tmp/nowhere (--assets)" "$tmp/flag.log" || fail "$(cat "$tmp/flag.log")"
echo "moved install: A1 won, nothing opened outside $tmp/moved and the system"
