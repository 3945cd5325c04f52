#!/usr/bin/env bash
# Installs what Zavora needs, builds it and starts it. A user without a ZAV.ini
# gets one that names no database yet, so that the set-up wizard creates the
# embedded SQLite database on the first start.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"

data=${XDG_DATA_HOME:-$HOME/.local/share}/ORX/Zavora
if [ ! -f "$data/ZAV.ini" ]; then
  mkdir -p "$data"
  printf 'DBSQL:\r\nServerName:\r\nMirrorName:\r\n\r\n\r\n' > "$data/ZAV.ini"
fi
"$top/scripts/install-config.sh"
exec "${ZAV_BUILD_DIR:-$top/build}/app/zavora"
