#!/usr/bin/env bash
# Sets up Billora on this machine and starts it: installs the packages,
# builds, starts the content and results server with the sample content on
# loopback, and starts the desktop program against that server as an online
# station (sign-in, copy texts downloaded from the server). With --classroom
# the station is a classroom station instead (sample etalons and a class
# list in the program's folder). Without a display it shows the server
# answering and evaluates the sample work with billora-eval instead.
#
# The station's setup (/etc/billora/) is written when there is none, or for
# --classroom (which switches the classroom start on and keeps the rest):
# an online run leaves an existing setup, a classroom lab's say, as it is
# unless --rewrite-station asks for an online station.
#
# Other arguments go to the desktop program (a file to open).
# BILLORA_TEACHER_PASSWORD, when set, becomes the station's teacher password.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
port="${BILLORA_PORT:-8077}"
cd "$root"
classroom=off
rewrite=
while [[ $# -gt 0 ]]; do
  case "$1" in
    --classroom) classroom=on ;;
    --rewrite-station) rewrite=--rewrite ;;
    *) break ;;
  esac
  shift
done

# The packages, the word processor included.
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" \
  --target billora billora-server billora-eval billora-station

# The station: the program's folder is its data folder.
station="$build/app"
mkdir -p "$station/ETALON" "$build/run"
cp "$root/samples/etalon.txt" "$station/ETALON/Minta_etalon.txt"
cp "$root/server/sample-content/practice/magyar/"*.txt "$station/ETALON/"
if [[ ! -f "$station/Nevsor.txt" ]]; then
  iconv -f UTF-8 -t CP1250 >"$station/Nevsor.txt" <<'LIST'
-9.A-
Kiss Anna, KA
Nagy Péter, NP

-10.B-
Szabó Éva, SZE
LIST
  sed -i 's/$/\r/' "$station/Nevsor.txt"
fi
# The station's setup (classroom or online, the teacher password) lives in
# the folder the build names (/etc/billora/), out of the students' reach:
# only the administrator writes it.
config_dir="$(sed -n 's/^BILLORA_STATION_CONFIG_DIR:[A-Z]*=//p' \
  "$build/CMakeCache.txt")"
"$root/scripts/station-setup.sh" "$build/tools/billora-station" \
  "${config_dir:-/etc/billora/}" "$classroom" $rewrite

# The server, for as long as this script runs.
"$build/server/billora-server" --content "$root/server/sample-content" \
  --db "$build/run/results.db" --listen "127.0.0.1:$port" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
export BILLORA_SERVER="http://127.0.0.1:$port/"
for _ in $(seq 1 50); do
  if curl -fsS -o /dev/null "${BILLORA_SERVER}bq/lista.txt270"; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "billora-server did not start (is port $port taken? set BILLORA_PORT)" >&2
    exit 1
  fi
  sleep 0.1
done
echo "billora-server: ${BILLORA_SERVER} (results: ${BILLORA_SERVER}eredmenyek/gyakorlas)"
if [[ "$classroom" == off ]]; then
  cat <<'SIGNIN'
Online station. Sign in with a sample member ID, or enter anonymously:
  PK00000001  Tóth Réka (under 16: signs in by her initials)
  PK00000002  Nagy Bálint (adult)
  PK00000003  Fekete Lili (no category: "teszt")
Sample contestants (ID / password) for the competition text:
  VA1234 / alma5   VB2025 / korte   VC0007 / szilv
A classroom station instead: scripts/run.sh --classroom
SIGNIN
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  # The program expects a Hungarian system: its language and date format.
  LANG=hu_HU.UTF-8 LC_ALL= "$station/billora" "$@"
else
  echo "No display: the desktop program needs one. The server answers:"
  curl -fsS "${BILLORA_SERVER}bq/lista.txt27" | iconv -f CP1250 -t UTF-8 | head -5 || true
  echo
  echo "=== samples/work.txt against samples/etalon.txt"
  "$build/tools/billora-eval" "$root/samples/work.txt" "$root/samples/etalon.txt"
fi
