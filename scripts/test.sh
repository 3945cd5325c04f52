#!/usr/bin/env bash
# Installs, builds, starts the servers the tests talk to, runs every test and
# stops the servers again. Exits non-zero when anything fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAV_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"

work=$(mktemp -d /tmp/zavora-test.XXXXXX)
chmod 755 "$work"
# Ports below the kernel's range for outgoing connections (32768 up), so that
# only another listener can hold one; a taken random port is tried again.
pgport=${ZAV_TEST_PGPORT:-$((20000 + RANDOM % 12000))}
smtpport=${ZAV_TEST_SMTP_PORT:-$((10000 + RANDOM % 9000))}
cleanup() {
  "$top/scripts/pg-test-server.sh" stop "$work/pg" || true
  "$top/scripts/smtp-test-server.sh" stop "$work/smtp" || true
  rm -rf "$work"
}
trap cleanup EXIT
# start <script> <dir> <variable holding the port> <fixed> <first> <span>
start_server() {
  local script=$1 dir=$2 var=$3 fixed=$4 first=$5 span=$6 try
  for try in 1 2 3 4 5; do
    "$top/scripts/$script" start "$dir" "${!var}" && return 0
    "$top/scripts/$script" stop "$dir" || true
    [ -z "$fixed" ] && [ "$try" -lt 5 ] || return 1
    printf -v "$var" %d $((first + RANDOM % span))
  done
}
start_server pg-test-server.sh "$work/pg" pgport "${ZAV_TEST_PGPORT:-}" 20000 12000
start_server smtp-test-server.sh "$work/smtp" smtpport "${ZAV_TEST_SMTP_PORT:-}" 10000 9000

export ZAV_TEST_PGHOST=127.0.0.1
export ZAV_TEST_PGPORT=$pgport
export ZAV_TEST_REQUIRE_PG=1
# shellcheck source=/dev/null
. "$work/smtp/env"
export ZAV_TEST_REQUIRE_SMTP=1
cd "$build"
summary=$build/tests/package/summary.txt
rm -f "$summary"
status=0
ctest --output-on-failure --parallel "${ZAV_TEST_JOBS:-$(( $(nproc) * 2 ))}" --timeout 300 "$@" || status=$?
# The package test's figures.
[ ! -f "$summary" ] || cat "$summary"
exit "$status"
