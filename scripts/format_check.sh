#!/usr/bin/env bash
# Fails when a tracked C++ file differs from .clang-format; with --fix, formats them in place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
git ls-files -z '*.h' '*.cpp' | xargs -0 -r -n 50 -P "$(nproc)" clang-format "${mode[@]}"
echo "format check: clean"
