#!/usr/bin/env bash
# A fuzz campaign: builds the libFuzzer targets with clang in build-fuzz/ and
# runs one target, or each in turn, for a given time over a copy of its seed
# corpus, so that what the campaign adds stays out of the tree until chosen.
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS] [LIBFUZZER_OPTION...]
#
# TARGET is a name of fuzz/ without "_fuzzer" (rtf_reader, package, ...);
# the default is all of them, 60 seconds each. Inputs found go to
# build-fuzz/campaign/<name>/corpus/, a crash to build-fuzz/campaign/<name>/
# as crash-<hash>. A crash is replayed with `build-fuzz/fuzz/<name>_fuzzer
# FILE`, or with any build's `<name>_replay FILE`; once fixed, its input
# goes into fuzz/corpus/<name>/ so that the tests replay it from then on.
# Exits non-zero when a target failed.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
target="${1:-all}"
seconds="${2:-60}"
shift $(($# < 2 ? $# : 2))

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "fuzz: SECONDS must be a positive whole number" >&2
  exit 2
fi

names=()
for source in "$root"/fuzz/*_fuzzer.cpp; do
  name="$(basename "$source" _fuzzer.cpp)"
  if [ "$target" = all ] || [ "$target" = "$name" ]; then names+=("$name"); fi
done
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz: no target $target (the names are those of fuzz/*_fuzzer.cpp)" >&2
  exit 2
fi

# libFuzzer comes with clang; the tests' replays do not need it.
if ! command -v clang++ >/dev/null 2>&1; then
  "$root/scripts/install-deps.sh" clang || exit 1
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" -DBILLORA_BUILD_FUZZERS=ON \
  -DBILLORA_BUILD_TESTS=OFF -DBILLORA_BUILD_BENCH=OFF -DBILLORA_BUILD_APP=OFF ||
  exit 1
programs=("${names[@]/%/_fuzzer}")
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target "${programs[@]}" || exit 1

failed=()
for name in "${names[@]}"; do
  work="$build/campaign/$name"
  mkdir -p "$work/corpus"
  cp -n "$root/fuzz/corpus/$name"/* "$work/corpus/" 2>/dev/null || true
  echo "=== fuzz: $name for $seconds s"
  if ! ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" \
      "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" \
      -artifact_prefix="$work/" -print_final_stats=1 "$@" "$work/corpus"; then
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $build/campaign/<name>/)"
  exit 1
fi
echo "fuzz: no failure in ${names[*]}"
