#!/usr/bin/env bash
# Configures and builds incrementally into build/ (configure runs each time: folders join the build as they appear).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Paths below the checkout hash the same wherever it lies, so a fresh clone reuses the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug info would otherwise put the build folder into every hash.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
build="${ZELVO_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# ZELVO_JOBS bounds the parallel compilers where several builds share one machine.
cmake --build "$build" -j "${ZELVO_JOBS:-$(nproc)}"
