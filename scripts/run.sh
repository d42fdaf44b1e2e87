#!/usr/bin/env bash
# Builds billora-eval and evaluates the bundled sample work against its
# etalon. Extra arguments go to billora-eval (for example --format json).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target billora-eval -j "$(nproc 2>/dev/null || echo 2)"

echo
echo "=== samples/work.txt against samples/etalon.txt"
"$root/build/tools/billora-eval" "$@" "$root/samples/work.txt" "$root/samples/etalon.txt"
