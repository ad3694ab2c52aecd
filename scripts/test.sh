#!/usr/bin/env bash
# Builds everything, starts a throwaway MariaDB server, runs all tests, stops the server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build="${ZELVO_BUILD_DIR:-$root/build}"

# shellcheck source=scripts/mariadb_server.sh
. "$root/scripts/mariadb_server.sh"
zelvo_mariadb_up
zelvo_test_home

ctest --test-dir "$build" --output-on-failure -j "${ZELVO_JOBS:-$(nproc)}" --timeout 600
