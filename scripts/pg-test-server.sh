#!/usr/bin/env bash
# start <dir> | stop <dir>: a throwaway PostgreSQL 15 cluster on loopback for
# the tests. It runs as an unprivileged account (postgres when we are root)
# and lets the account running the tests in by its own name, without password.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
cmd=$1
dir=$2

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
  start)
    port=${3:-54329}
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U zavadmin -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='$dir' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null
    me=$(id -un)
    "$bin/psql" -h 127.0.0.1 -p "$port" -U zavadmin -d postgres -v ON_ERROR_STOP=1 -q \
      -c "CREATE ROLE \"$me\" LOGIN SUPERUSER" >/dev/null
    ;;
  stop)
    [ -d "$dir/data" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|stop <dir> [port]" >&2; exit 2 ;;
esac
