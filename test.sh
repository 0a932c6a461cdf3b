#!/usr/bin/env bash
# Sets up what is missing, builds everything, and runs every test with CTest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/setup.sh" "$here/build"
cmake --build "$here/build"
cd "$here/build"
ctest --output-on-failure -j "$(nproc)" "$@"
