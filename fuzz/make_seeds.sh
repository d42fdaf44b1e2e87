#!/usr/bin/env bash
# Regenerates the seeds of fuzz/corpus that the code makes (packages, work
# packages, upload pages and forms, request heads, evaluation pairs, the
# station's files) and copies those taken from the tree's own files. The
# hand-written seeds in the corpus (the malformed ones) are left as they
# are. Run it after a change to a format, then commit the corpus.
#
#   fuzz/make_seeds.sh [BUILD_DIR]     (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBILLORA_BUILD_APP=OFF -DBILLORA_BUILD_BENCH=OFF
fi
cmake --build "$build" --target fuzz_seed_maker -j "$(nproc 2>/dev/null || echo 2)"
"$build/fuzz/fuzz_seed_maker" "$root" "$root/fuzz/corpus"
echo "make_seeds: seeds written under fuzz/corpus"
