#!/usr/bin/env bash
# Builds the suite with sanitizers into a folder of its own (the presets in CMakePresets.json) and runs it against
# the throwaway MariaDB server of scripts/test.sh.
#   scripts/sanitize.sh           AddressSanitizer and UndefinedBehaviorSanitizer over the whole suite (build-asan/)
#   scripts/sanitize.sh thread    ThreadSanitizer over the tests labelled "threads" (build-tsan/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Paths below the checkout hash the same wherever it lies, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug info would otherwise put the build folder into every hash.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
case "${1:-address}" in
  address) preset=asan ;;
  thread) preset=tsan ;;
  *)
    echo "usage: $0 [address|thread]" >&2
    exit 2
    ;;
esac
"$root/scripts/deps.sh"
cd "$root"
cmake --preset "$preset" >/dev/null
# Sanitized compiles and links take several times the memory of plain ones (the configurator's resource holds the
# whole sanitized program): one job per 2 GB of available memory, at most one per processor.
mem_jobs=$(awk '/MemAvailable/ { print int($2 / 2097152) }' /proc/meminfo)
jobs=$(nproc)
[ "${mem_jobs:-0}" -ge 1 ] && [ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
cmake --build --preset "$preset" -j "${ZELVO_JOBS:-$jobs}"

# shellcheck source=scripts/mariadb_server.sh
. "$root/scripts/mariadb_server.sh"
zelvo_mariadb_up
zelvo_test_home

ctest --preset "$preset" -j "${ZELVO_JOBS:-$(nproc)}" --timeout 600
