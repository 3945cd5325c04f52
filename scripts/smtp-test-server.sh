#!/usr/bin/env bash
# start <dir> <port> | stop <dir>: a throwaway SMTP server on loopback for the
# mail tests (scripts/smtp-test-server.py): plain SMTP on <port>, STARTTLS on
# <port>+1 and TLS on <port>+2, all delivering into <dir>/Maildir, and plain
# SMTP for large messages on <port>+3, into <dir>/LargeMaildir. A
# self-signed certificate for 127.0.0.1 is made at start (<dir>/cert.pem).
# <dir>/env then holds the ZAV_TEST_SMTP_* variables that the tests read.
# Debian's aiosmtpd belongs to /usr/bin/python3, whatever python3 is first on
# the PATH.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:-}
dir=${2:-}
[ -n "$dir" ] || { echo "usage: $0 start|stop <dir> [port]" >&2; exit 2; }

case "$cmd" in
  start)
    port=${3:-2525}
    mkdir -p "$dir"
    rm -f "$dir/ready"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
      -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
      -keyout "$dir/key.pem" -out "$dir/cert.pem" >"$dir/openssl.log" 2>&1
    user=zavtest
    password=zav-test-secret-$RANDOM
    limit=1048576
    /usr/bin/python3 "$here/smtp-test-server.py" "$dir" "$port" "$dir/cert.pem" "$dir/key.pem" \
      "$user" "$password" "$limit" >"$dir/server.log" 2>&1 &
    echo $! >"$dir/pid"
    cat >"$dir/env" <<EOF
export ZAV_TEST_SMTP_PORT=$port
export ZAV_TEST_SMTP_TLS_PORT=$((port + 1))
export ZAV_TEST_SMTPS_PORT=$((port + 2))
export ZAV_TEST_SMTP_MAILDIR=$dir/Maildir
export ZAV_TEST_SMTP_CAFILE=$dir/cert.pem
export ZAV_TEST_SMTP_USER=$user
export ZAV_TEST_SMTP_PASSWORD=$password
export ZAV_TEST_SMTP_SIZE_LIMIT=$limit
export ZAV_TEST_SMTP_LARGE_PORT=$((port + 3))
export ZAV_TEST_SMTP_LARGE_MAILDIR=$dir/LargeMaildir
EOF
    # The server writes "ready" once all four listeners answer.
    for _ in $(seq 1 300); do
      [ -f "$dir/ready" ] && exit 0
      kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
      sleep 0.1
    done
    echo "SMTP test server did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
    ;;
  stop)
    if [ -f "$dir/pid" ]; then
      pid=$(cat "$dir/pid")
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|stop <dir> [port]" >&2; exit 2 ;;
esac
