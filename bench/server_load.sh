#!/usr/bin/env bash
# Load benchmark of billora-server, on loopback only and bounded in time:
#  1. 200 concurrent clients download the competition package (wrk), from
#     billora-server and, in the same run, from nginx tuned for static files
#     (sendfile, tcp_nopush, open_file_cache, long keep-alive, no access
#     log) serving the same file on another loopback port; nginx runs as
#     many workers as billora-server runs download loops, and the two are
#     measured in alternating slices; besides requests per second, each
#     one's CPU time per request (from /proc), which the machine's other
#     load hardly changes;
#  2. a burst of full result uploads (default 2000) through the practice
#     upload page, then the uploads counted in the database; the burst runs
#     once per store: the SQLite file, and a private PostgreSQL cluster with
#     a second billora-server on it (bench/postgres_cluster.sh), so that the
#     uploads per second of both stores come side by side. Every upload is
#     a real work the server evaluates again; the driver prints what that
#     evaluation costs per upload.
#
# usage: bench/server_load.sh [BUILD_DIR]   (default: build)
# Environment: SECONDS_EACH (wrk duration, default 10), CONNECTIONS (200),
#   UPLOADS (2000), UPLOAD_CLIENTS (32), SERVER_THREADS (256),
#   STORES ("sqlite postgresql" when PostgreSQL is installed, else "sqlite"),
#   SLICES (5: the download seconds are split into this many alternating
#   runs of each server),
#   PARTS ("download upload": which parts run; "download" alone needs
#   neither billora-upload-burst nor a database run).
# Every client here comes from 127.0.0.1, so the per-address limits are
# lifted for the run.
# Needs wrk, nginx and sqlite3 (scripts/install-deps.sh installs them) and
# the build's billora-server and billora-upload-burst.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds_each="${SECONDS_EACH:-10}"
connections="${CONNECTIONS:-200}"
uploads="${UPLOADS:-2000}"
upload_clients="${UPLOAD_CLIENTS:-32}"
server_threads="${SERVER_THREADS:-256}"
parts="${PARTS:-download upload}"
slices="${SLICES:-5}"
# billora-server answers downloads on one event-loop thread per core it may
# use, at most 4; nginx gets as many worker processes, and wrk as many
# threads.
cores="$(nproc)"
loop_threads=$((cores < 4 ? cores : 4))
server_bin="$build/server/billora-server"
burst_bin="$build/server/billora-upload-burst"
# shellcheck source=postgres_cluster.sh
source "$root/bench/postgres_cluster.sh"
if pg_cluster_find; then
  stores="${STORES:-sqlite postgresql}"
else
  stores="${STORES:-sqlite}"
fi

for tool in wrk nginx sqlite3 curl; do
  command -v "$tool" >/dev/null || { echo "server_load: $tool is missing" >&2; exit 2; }
done
needed_bins=("$server_bin")
[[ " $parts " == *" upload "* ]] && needed_bins+=("$burst_bin")
for bin in "${needed_bins[@]}"; do
  [ -x "$bin" ] || { echo "server_load: build $bin first" >&2; exit 2; }
done
(( seconds_each >= 1 && seconds_each <= 60 )) || { echo "SECONDS_EACH: 1..60" >&2; exit 2; }
(( uploads >= 1 && uploads <= 20000 )) || { echo "UPLOADS: 1..20000" >&2; exit 2; }
(( slices >= 1 && slices <= seconds_each )) || { echo "SLICES: 1..SECONDS_EACH" >&2; exit 2; }
slice_seconds=$((seconds_each / slices))

work="$(mktemp -d /tmp/billora-load-XXXXXX)"
server_pid=""
nginx_pid=""
pg_server_pid=""
cleanup() {
  # Every step runs, whatever the one before it answered.
  set +e
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "$pg_server_pid" ] && kill "$pg_server_pid" 2>/dev/null && wait "$pg_server_pid" 2>/dev/null
  pg_cluster_stop
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT


# --- billora-server on the sample content
cp -r "$root/server/sample-content" "$work/content"
"$server_bin" --content "$work/content" --db "$work/results.db" \
  --listen 127.0.0.1:0 --threads "$server_threads" \
  --connections-per-address 100000 --upload-slots-per-address 1024 \
  --uploads-per-minute 1000000 --upload-bytes-per-address 0 \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
server_port="$(listening_port "$work/server.out")" || { cat "$work/server.err" >&2; exit 1; }
package_path="/bq/szoveg61.binf"

# --- nginx serving the very same bytes
mkdir -p "$work/www/bq" "$work/nginx"
curl -sf "http://127.0.0.1:$server_port$package_path" -o "$work/www$package_path"
chmod -R a+rX "$work"
nginx_port="$(free_port)"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes $loop_threads;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  default_type application/octet-stream;
  sendfile on;
  tcp_nopush on;
  tcp_nodelay on;
  open_file_cache max=1000 inactive=60s;
  open_file_cache_valid 60s;
  keepalive_timeout 75s;
  keepalive_requests 100000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
  }
}
CONF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' \
  2>"$work/nginx/stderr" &
nginx_pid=$!
for _ in $(seq 1 100); do
  curl -sf "http://127.0.0.1:$nginx_port$package_path" -o /dev/null && break
  sleep 0.05
done
cmp -s <(curl -sf "http://127.0.0.1:$nginx_port$package_path") \
       "$work/www$package_path" ||
  { echo "server_load: nginx does not serve the package" >&2; cat "$work/nginx/stderr" >&2; exit 1; }

package_bytes="$(stat -c %s "$work/www$package_path")"
echo "=== Competition package download: $connections connections, ${seconds_each}s each, $package_bytes bytes"
echo "  both serve with $loop_threads worker threads/processes; wrk -t$loop_threads, unpinned for both;"
echo "  $slices alternating slices of ${slice_seconds}s each, so that the machine's other load falls on both alike"

# CPU ticks (user + system) of the processes given, all their threads.
cpu_ticks() {
  local total=0 pid stat fields
  for pid in "$@"; do
    for stat in /proc/"$pid"/task/*/stat; do
      read -r -a fields < <(sed 's/.*) //' "$stat" 2>/dev/null) || continue
      total=$((total + fields[11] + fields[12]))
    done
  done
  echo "$total"
}
ticks_per_second="$(getconf CLK_TCK)"
nginx_pids() { echo "$nginx_pid" $(pgrep -P "$nginx_pid"); }

declare -A requests seconds ticks p99 errors
for name in billora-server nginx; do
  requests[$name]=0; seconds[$name]=0; ticks[$name]=0; p99[$name]=0; errors[$name]=""
done
for slice in $(seq 1 "$slices"); do
  order="billora-server nginx"
  (( slice % 2 == 0 )) && order="nginx billora-server"
  for name in $order; do
    if [ "$name" = billora-server ]; then
      port="$server_port"; pids="$server_pid"
    else
      port="$nginx_port"; pids="$(nginx_pids)"
    fi
    # shellcheck disable=SC2086
    before="$(cpu_ticks $pids)"
    wrk -t"$loop_threads" -c"$connections" -d"${slice_seconds}s" --timeout 5s \
      --latency "http://127.0.0.1:$port$package_path" >"$work/wrk-$name-$slice.txt"
    # shellcheck disable=SC2086
    after="$(cpu_ticks $pids)"
    ticks[$name]=$((ticks[$name] + after - before))
    read -r count took < <(awk '/ requests in / {sub(/s,$/, "", $4); print $1, $4}' \
      "$work/wrk-$name-$slice.txt")
    requests[$name]=$((requests[$name] + count))
    seconds[$name]="$(awk -v a="${seconds[$name]}" -v b="$took" 'BEGIN { print a + b }')"
    # The worst 99th percentile of the slices, in milliseconds.
    p99[$name]="$(awk -v worst="${p99[$name]}" '/^ +99%/ {
        v = $2; unit = v; sub(/[0-9.]+/, "", unit); sub(/[a-z]+$/, "", v)
        ms = (unit == "us") ? v / 1000 : (unit == "s") ? v * 1000 : v
        if (ms > worst) worst = ms }
      END { print worst }' "$work/wrk-$name-$slice.txt")"
    errors[$name]+="$(awk '/Socket errors|Non-2xx/ {sub(/^ +/, ""); printf "%s; ", $0}' \
      "$work/wrk-$name-$slice.txt")"
  done
done
declare -A rps
for name in billora-server nginx; do
  rps[$name]="$(awk -v r="${requests[$name]}" -v s="${seconds[$name]}" 'BEGIN { printf "%.0f", r / s }')"
  awk -v n="$name" -v rps="${rps[$name]}" -v p99="${p99[$name]}" \
    -v t="${ticks[$name]}" -v hz="$ticks_per_second" -v r="${requests[$name]}" \
    -v e="${errors[$name]:-no errors}" 'BEGIN {
      printf "  %-15s %10d req/s   %5.1f us CPU per request   worst p99 %.1f ms   %s\n",
        n, rps, t / hz * 1e6 / r, p99, e }'
done
awk -v a="${rps[billora-server]}" -v b="${rps[nginx]}" \
  'BEGIN { if (b > 0) printf "  billora-server / nginx: %.2f\n", a / b }'

if [[ " $parts " != *" upload "* ]]; then
  echo "server_load: done"
  exit 0
fi

echo "=== Upload burst: $uploads full uploads, $upload_clients clients at once"
before="$(sqlite3 "$work/results.db" 'SELECT count(*) FROM submissions')"
burst_status=0
"$burst_bin" --port "$server_port" --count "$uploads" \
  --concurrency "$upload_clients" --deadline 300 |
  tee "$work/burst-sqlite.txt" | sed 's/^/  /' || burst_status=$?
after="$(sqlite3 "$work/results.db" 'SELECT count(*) FROM submissions')"
rows="$(sqlite3 "$work/results.db" "SELECT count(*) FROM results WHERE board = 'practice'")"
checked="$(sqlite3 "$work/results.db" "SELECT count(*) FROM results WHERE board = 'practice' AND figures_check = 'checked'")"
echo "  in the database: $((after - before)) new submissions, $rows practice result rows, $checked evaluated by the server"
if [ "$((after - before))" -ne "$uploads" ] || [ "$burst_status" -ne 0 ] ||
   [ "$checked" -ne "$rows" ]; then
  echo "server_load: FAILED, not every upload was confirmed and stored" >&2
  exit 1
fi

burst_rate() {
  sed -n 's/.* rate \([0-9.]*\)\/s.*/\1/p' "$1"
}
if [[ " $stores " == *" postgresql "* ]]; then
  echo "=== Upload burst on PostgreSQL: $uploads full uploads, $upload_clients clients at once"
  pg_cluster_start "$work/pg" || exit 1
  pg_cluster_createdb billora
  "$server_bin" --content "$work/content" --db "$(pg_cluster_address billora)" \
    --listen 127.0.0.1:0 --threads "$server_threads" \
    --connections-per-address 100000 --upload-slots-per-address 1024 \
    --uploads-per-minute 1000000 --upload-bytes-per-address 0 \
    >"$work/pg-server.out" 2>"$work/pg-server.err" &
  pg_server_pid=$!
  pg_server_port="$(listening_port "$work/pg-server.out")" ||
    { cat "$work/pg-server.err" >&2; exit 1; }
  burst_status=0
  "$burst_bin" --port "$pg_server_port" --count "$uploads" \
    --concurrency "$upload_clients" --deadline 300 |
    tee "$work/burst-postgresql.txt" | sed 's/^/  /' || burst_status=$?
  stored="$(pg_cluster_query billora 'SELECT count(*) FROM submissions')"
  rows="$(pg_cluster_query billora "SELECT count(*) FROM results WHERE board = 'practice'")"
  checked="$(pg_cluster_query billora "SELECT count(*) FROM results WHERE board = 'practice' AND figures_check = 'checked'")"
  echo "  in the database: $stored new submissions, $rows practice result rows, $checked evaluated by the server"
  if [ "$stored" -ne "$uploads" ] || [ "$burst_status" -ne 0 ] ||
     [ "$checked" -ne "$rows" ]; then
    echo "server_load: FAILED, not every upload was confirmed and stored on PostgreSQL" >&2
    exit 1
  fi
fi

echo "=== Durable uploads per second, side by side"
for store in $stores; do
  case "$store" in
    sqlite) goal=1500 ;;
    postgresql) goal=1000 ;;
    *) continue ;;
  esac
  rate="$(burst_rate "$work/burst-$store.txt")"
  awk -v s="$store" -v r="$rate" -v g="$goal" 'BEGIN {
    printf "  %-12s %8.1f/s   goal %d/s: %s\n", s, r, g, (r >= g ? "met" : "NOT met") }'
done
echo "server_load: done"
