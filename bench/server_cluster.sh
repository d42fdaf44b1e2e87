#!/usr/bin/env bash
# Two billora-server instances sharing one PostgreSQL database behind nginx,
# on loopback only and bounded in time:
#  1. a burst of full result uploads straight at one instance;
#  2. the same burst through nginx, which spreads it over both instances;
#  3. another burst through nginx, during which one instance is killed with
#     SIGKILL: every upload the burst saw confirmed must be in the database.
# Prints uploads per second of each burst; exits 1 when a confirmed upload
# is missing or a burst without a kill lost one.
#
# usage: bench/server_cluster.sh [BUILD_DIR]   (default: build)
# Environment: UPLOADS (each burst, default 3000), UPLOAD_CLIENTS (64),
#   KILL_AFTER (seconds into the third burst, default 0.5), SERVER_THREADS (256).
# Needs nginx, PostgreSQL (initdb, pg_ctl, psql) and curl
# (scripts/install-deps.sh installs them) and the build's billora-server and
# billora-upload-burst.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
uploads="${UPLOADS:-3000}"
upload_clients="${UPLOAD_CLIENTS:-64}"
kill_after="${KILL_AFTER:-0.5}"
server_threads="${SERVER_THREADS:-256}"
server_bin="$build/server/billora-server"
burst_bin="$build/server/billora-upload-burst"
# shellcheck source=postgres_cluster.sh
source "$root/bench/postgres_cluster.sh"

for tool in nginx curl; do
  command -v "$tool" >/dev/null || { echo "server_cluster: $tool is missing" >&2; exit 2; }
done
pg_cluster_find || { echo "server_cluster: PostgreSQL is missing" >&2; exit 2; }
for bin in "$server_bin" "$burst_bin"; do
  [ -x "$bin" ] || { echo "server_cluster: build $bin first" >&2; exit 2; }
done
(( uploads >= 1 && uploads <= 20000 )) || { echo "UPLOADS: 1..20000" >&2; exit 2; }
(( upload_clients >= 1 && upload_clients <= 512 )) || { echo "UPLOAD_CLIENTS: 1..512" >&2; exit 2; }

work="$(mktemp -d /tmp/billora-cluster-XXXXXX)"
chmod 755 "$work"
server_pids=()
nginx_pid=""
cleanup() {
  # Every step runs, whatever the one before it answered.
  set +e
  local pid
  for pid in "${server_pids[@]}"; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  pg_cluster_stop
  rm -rf "$work"
}
trap cleanup EXIT

# --- PostgreSQL
pg_cluster_start "$work/pg" || exit 1
pg_cluster_createdb billora
database="$(pg_cluster_address billora)"

# --- two billora-server instances on the same database. Every upload comes
# from loopback (nginx or the burst), so the per-address limits are opened.
cp -r "$root/server/sample-content" "$work/content"
server_port=""
server_pid=""
start_server() {
  local name="$1"
  "$server_bin" --content "$work/content" --db "$database" \
    --listen 127.0.0.1:0 --threads "$server_threads" --upload-slots 256 \
    --uploads-per-minute 1000000 --connections-per-address 100000 \
    --upload-slots-per-address 1024 --trusted-proxy 127.0.0.1 \
    >"$work/$name.out" 2>"$work/$name.err" &
  server_pid=$!
  server_pids+=("$server_pid")
  server_port="$(listening_port "$work/$name.out")" ||
    { cat "$work/$name.err" >&2; exit 1; }
}
start_server one
port_one="$server_port"
pid_one="$server_pid"
start_server two
port_two="$server_port"
pid_two="$server_pid"

# --- nginx in front of both
mkdir -p "$work/nginx"
nginx_port="$(pg_cluster_free_port)"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  upstream billora {
    server 127.0.0.1:$port_one max_fails=1 fail_timeout=30s;
    server 127.0.0.1:$port_two max_fails=1 fail_timeout=30s;
    keepalive 128;
  }
  server {
    listen 127.0.0.1:$nginx_port;
    client_max_body_size 2m;
    location / {
      proxy_pass http://billora;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host \$host;
      proxy_set_header X-Forwarded-For \$remote_addr;
    }
  }
}
CONF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' \
  2>"$work/nginx/stderr" &
nginx_pid=$!
for _ in $(seq 1 100); do
  curl -sf "http://127.0.0.1:$nginx_port/feltoltes/gyakorlas" -o /dev/null && break
  sleep 0.05
done
curl -sf "http://127.0.0.1:$nginx_port/feltoltes/gyakorlas" -o /dev/null ||
  { echo "server_cluster: nginx does not answer" >&2; cat "$work/nginx/stderr" >&2; exit 1; }

stored() {
  pg_cluster_query billora "SELECT count(*) FROM submissions"
}
failed=0

# A burst that must lose nothing: every upload confirmed and stored.
clean_burst() {
  local title="$1" port="$2" first="$3"
  echo "=== $title: $uploads full uploads, $upload_clients clients at once"
  local before after status=0
  before="$(stored)"
  "$burst_bin" --port "$port" --count "$uploads" --concurrency "$upload_clients" \
    --deadline 300 --first "$first" | sed 's/^/  /' || status=$?
  after="$(stored)"
  echo "  in the database: $((after - before)) new submissions"
  if [ "$status" -ne 0 ] || [ "$((after - before))" -ne "$uploads" ]; then
    echo "  FAILED: not every upload was confirmed and stored" >&2
    failed=1
  fi
}

clean_burst "PostgreSQL, one instance" "$port_one" 0
clean_burst "PostgreSQL, two instances behind nginx" "$nginx_port" "$uploads"

echo "=== Kill: $uploads uploads through nginx, one instance killed (SIGKILL) after ${kill_after}s"
first=$((2 * uploads))
"$burst_bin" --port "$nginx_port" --count "$uploads" --concurrency "$upload_clients" \
  --deadline 300 --first "$first" --confirmed-out "$work/confirmed.txt" \
  >"$work/kill-burst.txt" &
burst_pid=$!
sleep "$kill_after"
kill -9 "$pid_two"
wait "$pid_two" 2>/dev/null || true
server_pids=("$pid_one")
wait "$burst_pid" || true
sed 's/^/  /' "$work/kill-burst.txt"
pg_cluster_query billora \
  "SELECT upload_id FROM results WHERE board = 'practice'" | sort >"$work/stored.txt"
sort "$work/confirmed.txt" >"$work/confirmed-sorted.txt"
confirmed="$(wc -l <"$work/confirmed.txt")"
missing="$(comm -23 "$work/confirmed-sorted.txt" "$work/stored.txt" | wc -l)"
stored_of_burst="$(awk -v lo="$first" -v hi="$((first + uploads))" \
  '{ n = substr($0, 4) + 0; if (n > lo && n <= hi) c++ } END { print c + 0 }' "$work/stored.txt")"
echo "  confirmed $confirmed, stored $stored_of_burst of this burst, confirmed but missing $missing"
if [ "$missing" -ne 0 ] || [ "$confirmed" -eq 0 ]; then
  echo "  FAILED: a confirmed upload is missing" >&2
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "server_cluster: FAILED" >&2
  exit 1
fi
echo "server_cluster: done"
