#!/usr/bin/env bash
# Builds the Debian packages "billora" and "billora-server" from the release
# build in build/ (configured and built first when needed, as
# scripts/test.sh configures it) and prints the path of each .deb.
#   scripts/package.sh [--check]
# --check also runs lintian, desktop-file-validate and appstreamcli on them,
# installing those tools with apt when they are missing.
# CPack needs dpkg-shlibdeps (dpkg-dev) for the packages' library
# dependencies.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc 2>/dev/null || echo 2)"
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: scripts/package.sh [--check]" >&2; exit 2 ;;
esac

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_tools() {  # COMMAND PACKAGE ...
  local missing=()
  while [ $# -gt 0 ]; do
    command -v "$1" >/dev/null 2>&1 || missing+=("$2")
    shift 2
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "package: installing ${missing[*]}" >&2
    as_root env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y --no-install-recommends "${missing[@]}" >&2
  fi
}

ensure_tools dpkg-shlibdeps dpkg-dev

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBILLORA_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >&2
fi
# Only what the packages hold; an up-to-date build does nothing here.
cmake --build "$build" -j "$jobs" --target billora billora-eval billora-text \
  billora-station billora-pack billora-server >&2

rm -rf "$build/packages"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake) >&2
mapfile -t debs < <(find "$build/packages" -maxdepth 1 -name '*.deb' | sort)
if [ ${#debs[@]} -ne 2 ]; then
  echo "package: expected two packages in $build/packages" >&2
  exit 1
fi

if [ "$check" -eq 1 ]; then
  ensure_tools lintian lintian desktop-file-validate desktop-file-utils \
    appstreamcli appstream
  unpacked="$(mktemp -d)"
  trap 'rm -rf "$unpacked"' EXIT
  for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$unpacked"; done
  echo "=== desktop-file-validate" >&2
  desktop-file-validate "$unpacked"/usr/share/applications/*.desktop >&2
  echo "=== appstreamcli validate" >&2
  appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.xml >&2
  echo "=== lintian" >&2
  # Errors fail the check; warnings are printed.
  lintian --fail-on error "${debs[@]}" >&2
fi

printf '%s\n' "${debs[@]}"
