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
# A home of the suite's own: the program's files the tests write must not land in, or be read from, the user's.
export HOME="$zelvo_mariadb_tmp/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME

ctest --test-dir "$build" --output-on-failure -j "${ZELVO_JOBS:-$(nproc)}" --timeout 600
