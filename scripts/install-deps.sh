#!/usr/bin/env bash
# Installs the packages needed to build and test Billora on Debian 12.
# Safe to run again: nothing is done when every package is already there.
set -euo pipefail

PACKAGES=(
  build-essential
  # The program and its window tests run under the Hungarian locale.
  locales
  cmake
  g++
  libgtest-dev
  libbenchmark-dev
  pkg-config
  # Every source is checked against .clang-format.
  clang-format
  curl libcurl4-openssl-dev zlib1g-dev libgumbo-dev libsodium-dev libcpp-httplib-dev
  qt6-base-dev qt6-multimedia-dev qt6-translations-l10n fonts-liberation
  qt6-charts-dev libqt6opengl6-dev
  libsqlite3-dev sqlite3 nginx-light wrk
  # Hungarian alphabetical order of the statistics' word list.
  libicu-dev
  # The nginx tests make their own certificate.
  openssl
  # The PostgreSQL store: libpq to build, the server for its tests and bench.
  postgresql libpq-dev
  # The window tests run on a virtual X display; the screenshot script drives
  # the program there and captures the screen.
  xvfb xauth xdotool imagemagick
  # The word processor: LibreOffice Writer (with its window, for editing a
  # document in it), driven over UNO from Python, and pdftotext for the
  # rendered line layout and the printed pages; Calc reads the CSV exports
  # back in the tests.
  libreoffice-writer libreoffice-calc python3-uno poppler-utils
  # Writer's own menus and dialogs in Hungarian, for "Szerkesztés Wordben".
  libreoffice-l10n-hu
  # The Hungarian hyphenation the word processor uses for automatic
  # hyphenation: without it a justified work is laid out, and so counted,
  # differently from a teacher's machine.
  hyphen-hu
  # The hyphenated test documents are set in DejaVu Sans.
  fonts-dejavu-core
)
# Extra packages named by the caller (the run script adds the word processor).
PACKAGES+=("$@")

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# The Hungarian locale the program runs under; "locales" ships it but does
# not generate it.
hungarian_locale_missing() {
  ! locale -a 2>/dev/null | grep -qix 'hu_HU\.utf-\?8'
}

if [ ${#missing[@]} -eq 0 ] && ! hungarian_locale_missing; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing ${missing[*]} hu_HU.UTF-8; run as root or install sudo" >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if hungarian_locale_missing; then
  echo "install-deps: generating hu_HU.UTF-8"
  if grep -q '^[# ]*hu_HU\.UTF-8 UTF-8' /etc/locale.gen; then
    "${as_root[@]}" sed -i 's/^[# ]*hu_HU\.UTF-8 UTF-8/hu_HU.UTF-8 UTF-8/' /etc/locale.gen
  else
    echo 'hu_HU.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${as_root[@]}" locale-gen
fi
