#!/usr/bin/env bash
# Sets up what is missing, builds the game and the room server, and starts the game with the given
# arguments.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh" "$here/build" >&2
cmake --build "$here/build" --target skarvel skarvel-rooms >&2
exec "$here/build/apps/skarvel/skarvel" "$@"
