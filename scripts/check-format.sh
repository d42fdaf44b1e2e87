#!/usr/bin/env bash
# Checks that every C++ source in the tree is laid out by the checked-in
# .clang-format; with --fix, lays out the ones that are not.
# Exits non-zero (without --fix) when a file differs, naming each one.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed" >&2
  exit 1
fi

mapfile -t sources < <(git ls-files '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi

unformatted=()
for file in "${sources[@]}"; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done

if [ ${#unformatted[@]} -ne 0 ]; then
  echo "check-format: ${#unformatted[@]} file(s) differ from .clang-format" \
       "(scripts/check-format.sh --fix lays them out):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: all ${#sources[@]} sources laid out"
