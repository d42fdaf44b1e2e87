# A private PostgreSQL cluster for the load benchmarks, sourced by
# bench/server_cluster.sh and bench/server_load.sh: initdb into a folder,
# the server on a free loopback port (its socket in that folder). PostgreSQL
# refuses to run as root, so under root its programs run as "postgres".
#
#   pg_cluster_start FOLDER   sets PG_PORT; the folder must not exist
#   pg_cluster_address DB     postgresql://postgres@127.0.0.1:PORT/DB
#   pg_cluster_createdb DB
#   pg_cluster_query DB SQL   one value per line, no headers
#   pg_cluster_stop

pg_cluster_bin=""
pg_cluster_folder=""
PG_PORT=""

pg_cluster_find() {
  local folder
  for folder in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -rV) \
      "$(dirname "$(command -v initdb 2>/dev/null || echo /none/initdb)")"; do
    if [ -x "$folder/initdb" ] && [ -x "$folder/pg_ctl" ] &&
       [ -x "$folder/psql" -o -x "$(command -v psql 2>/dev/null)" ]; then
      pg_cluster_bin="$folder"
      return 0
    fi
  done
  return 1
}

# shellcheck source=server_port.sh
. "$(dirname "${BASH_SOURCE[0]}")/server_port.sh"
pg_cluster_free_port() { free_port; }

pg_cluster_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_cluster_psql() {
  local psql="$pg_cluster_bin/psql"
  [ -x "$psql" ] || psql="$(command -v psql)"
  "$psql" -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PORT" -U postgres "$@"
}

pg_cluster_start() {
  pg_cluster_find || { echo "PostgreSQL's initdb and pg_ctl are not installed" >&2; return 2; }
  pg_cluster_folder="$1"
  mkdir -p "$pg_cluster_folder"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$pg_cluster_folder"
  pg_cluster_as_owner "$pg_cluster_bin/initdb" -D "$pg_cluster_folder/data" \
    -A trust -E UTF8 --locale=C.UTF-8 -U postgres --no-sync \
    >"$pg_cluster_folder/initdb.log" 2>&1 ||
    { cat "$pg_cluster_folder/initdb.log" >&2; return 1; }
  local attempt
  for attempt in 1 2 3; do
    PG_PORT="$(pg_cluster_free_port)"
    if pg_cluster_as_owner "$pg_cluster_bin/pg_ctl" -D "$pg_cluster_folder/data" \
        -l "$pg_cluster_folder/server.log" -w -t 60 \
        -o "-p $PG_PORT -k $pg_cluster_folder -c listen_addresses=127.0.0.1 -c max_connections=200" \
        start >"$pg_cluster_folder/pg_ctl.log" 2>&1; then
      return 0
    fi
  done
  cat "$pg_cluster_folder/pg_ctl.log" "$pg_cluster_folder/server.log" >&2
  PG_PORT=""
  return 1
}

pg_cluster_address() {
  echo "postgresql://postgres@127.0.0.1:$PG_PORT/$1"
}

pg_cluster_createdb() {
  pg_cluster_psql -d postgres -c "CREATE DATABASE $1"
}

pg_cluster_query() {
  pg_cluster_psql -d "$1" -tA -c "$2"
}

pg_cluster_stop() {
  if [ -n "$PG_PORT" ]; then
    pg_cluster_as_owner "$pg_cluster_bin/pg_ctl" -D "$pg_cluster_folder/data" \
      -m immediate -w stop >/dev/null 2>&1 || true
    PG_PORT=""
  fi
}
