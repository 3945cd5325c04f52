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
pgport=${ZAV_TEST_PGPORT:-$((20000 + RANDOM % 20000))}
smtpport=${ZAV_TEST_SMTP_PORT:-$((40000 + RANDOM % 20000))}
cleanup() {
  "$top/scripts/pg-test-server.sh" stop "$work/pg" || true
  "$top/scripts/smtp-test-server.sh" stop "$work/smtp" || true
  rm -rf "$work"
}
trap cleanup EXIT
"$top/scripts/pg-test-server.sh" start "$work/pg" "$pgport"
"$top/scripts/smtp-test-server.sh" start "$work/smtp" "$smtpport"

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
