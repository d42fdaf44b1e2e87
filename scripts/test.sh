#!/usr/bin/env bash
# Builds Billora twice and runs every test: an optimised build with line tables
# in build/, then an AddressSanitizer + UBSan build of the engine,
# the tools and the server (where outside input is parsed) in build-asan/.
# The window tests (label "gui") run in the first build only, each on a
# virtual X display of its own started by xvfb-run.
# Every source must match .clang-format and build without a compiler warning.
# Exits non-zero when any step fails.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc 2>/dev/null || echo 2)"

"$root/scripts/install-deps.sh" || exit 1

declare -a summary=()
failed=0

echo "=== format"
if "$root/scripts/check-format.sh"; then
  summary+=("format: every source laid out")
else
  summary+=("format: UNFORMATTED FILES")
  failed=1
fi

# stage NAME BUILD_DIR CMAKE_ARGS...
stage() {
  local name="$1" dir="$2"
  shift 2
  echo "=== $name: configure and build in $dir"
  if ! cmake -S "$root" -B "$root/$dir" "$@" ||
     ! cmake --build "$root/$dir" -j "$jobs"; then
    summary+=("$name: BUILD FAILED")
    failed=1
    return
  fi
  echo "=== $name: tests"
  if ctest --test-dir "$root/$dir" --output-on-failure -j2; then
    summary+=("$name: tests passed")
  else
    summary+=("$name: TESTS FAILED")
    # Name them in the summary too: a log's tail may be all a reader sees.
    local log="$root/$dir/Testing/Temporary/LastTestsFailed.log"
    if [ -f "$log" ]; then
      while IFS= read -r line; do summary+=("    failed: $line"); done <"$log"
    fi
    failed=1
  fi
}

# Line tables only: enough for a sanitizer's or a crash's backtrace with file
# and line, while full debug information costs a quarter of the build time.
line_tables=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

stage "release" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBILLORA_WERROR=ON \
  "${line_tables[@]}"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  stage "sanitizers" build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "${line_tables[@]}" \
    -DBILLORA_SANITIZE=ON -DBILLORA_WERROR=ON -DBILLORA_BUILD_BENCH=OFF -DBILLORA_BUILD_APP=OFF

echo
echo "=== Summary"
for line in "${summary[@]}"; do echo "  $line"; done
if [ "$failed" -ne 0 ]; then
  echo "FAILED"
  exit 1
fi
echo "ALL PASSED"
