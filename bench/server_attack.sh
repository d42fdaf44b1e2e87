#!/usr/bin/env bash
# Hostile clients against billora-server, on loopback only and bounded in
# count and time: a server started under "ulimit -n 1024" is held by 40
# slow bodies, 300 slowloris heads (bare LF, a byte every 4 s), 1,100
# idle sockets, 20 connections asking for thousands of overlapping byte
# ranges, 40 pipelined partial heads behind whole requests from 4
# addresses and 280 bodies in chunks, after "100 Continue" or of no stated
# length from 70 addresses, all from other loopback addresses, plus
# single-address attacks beyond the per-address caps, while an honest
# client on 127.0.0.1 downloads the competition package, sends practice
# uploads and loads a results board. Every honest request must succeed
# within 1 s; the script exits 1 when one does not.
# Then 20 uploads with 500 KB names (half in made-up categories) must
# leave every board page under 128 KiB.
#
# usage: bench/server_attack.sh [BUILD_DIR]   (default: build)
# Environment: SECONDS_HONEST (honest traffic, default 20), OPEN_FILES (1024).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds_honest="${SECONDS_HONEST:-20}"
open_files="${OPEN_FILES:-1024}"
server_bin="$build/server/billora-server"
attack_bin="$build/server/billora-server-attack"
for bin in "$server_bin" "$attack_bin"; do
  [ -x "$bin" ] || { echo "server_attack: build $bin first" >&2; exit 2; }
done
(( seconds_honest >= 1 && seconds_honest <= 120 )) || { echo "SECONDS_HONEST: 1..120" >&2; exit 2; }

work="$(mktemp -d /tmp/billora-attack-XXXXXX)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=server_port.sh
. "$root/bench/server_port.sh"

cp -r "$root/server/sample-content" "$work/content"
# The soft and the hard limit, as a service manager would set them.
( ulimit -n "$open_files" && exec "$server_bin" --content "$work/content" \
    --db "$work/results.db" --listen 127.0.0.1:0 ) \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
server_port="$(listening_port "$work/server.out")" || { cat "$work/server.err" >&2; exit 1; }
echo "=== billora-server under ulimit -n $open_files (defaults), port $server_port"

status=0
"$attack_bin" --port "$server_port" --seconds "$seconds_honest" | sed 's/^/  /' ||
  status=$?
kill -0 "$server_pid" 2>/dev/null || { echo "server_attack: the server died" >&2; exit 1; }

# Board size: 20 uploads from one address whose name lines are 500 KB long,
# half of them in a made-up category each; then the practice board, its
# pages and its categories must each stay under 128 KiB (kMaxBoardPageBytes).
board_size_attack() {
  local big n category code answers="" size largest=0 path
  big="$(head -c 500000 /dev/zero | tr '\0' 'N')"
  for n in $(seq 10 29); do
    if (( n % 2 )); then category="KOZ"; else category="SAJAT$n"; fi
    printf 'email=a&name=x&message=%s%s%s' \
      '%0D%0ANett%C3%B3+le%C3%BCt%C3%A9s%3A1000+(1000%2F0)%2C+100+le%C3%BCt%C3%A9s+percenk%C3%A9nt%0D%0A10p%0D%0A' \
      "$big" "+(GY-000000$n)-magyar-$category" >"$work/board-body"
    code="$(curl -s -o /dev/null -w '%{http_code}' --data-binary @"$work/board-body" \
      -H 'Content-Type: application/x-www-form-urlencoded' \
      "http://127.0.0.1:$server_port/feltoltes/gyakorlas")"
    answers="$answers $code"
  done
  for path in "/eredmenyek/gyakorlas" "/eredmenyek/gyakorlas?kategoria=K%C3%B6z%C3%A9piskola" \
      "/eredmenyek/gyakorlas?kategoria=K%C3%B6z%C3%A9piskola&oldal=2"; do
    size="$(curl -s -o /dev/null -w '%{size_download}' "http://127.0.0.1:$server_port$path")"
    (( size > largest )) && largest=$size
  done
  echo "  board size: 20 uploads of 500 KB names answered:$answers"
  echo "  board size: largest board page $largest bytes (limit 131072)"
  (( largest < 131072 ))
}
board_size_attack || { echo "server_attack: FAILED, a board page grew past its limit" >&2; status=1; }
stored="$(sqlite3 "$work/results.db" 'SELECT count(*) FROM submissions' 2>/dev/null || echo '?')"
echo "  submissions stored: $stored"
if [ "$status" -ne 0 ]; then
  echo "server_attack: FAILED" >&2
  exit 1
fi
echo "server_attack: done"
