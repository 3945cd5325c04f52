#!/usr/bin/env bash
# Lays down the installation's configuration file when no installation has one
# yet: the cipher key that protects the account names and addresses in the
# user table. Every installation that opens one database must carry the same
# key; databases written by earlier installations use this default.
set -euo pipefail
dirs=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
IFS=: read -r -a entries <<<"$dirs"
for d in "${entries[@]}"; do
  [ -f "$d/ORX/Zavora/Zavora.conf" ] && exit 0
done
target=""
for d in "${entries[@]}"; do
  case "$d" in /*) ;; *) continue ;; esac
  if [ -d "$d" ] && [ -w "$d" ] && [ -x "$d" ]; then target=$d; break; fi
done
[ -n "$target" ] || target=${XDG_DATA_HOME:-$HOME/.local/share}/CommonAppData
file=$target/ORX/Zavora/Zavora.conf
[ -f "$file" ] && exit 0
mkdir -p "$(dirname "$file")"
( umask 027; printf '[General]\nCipherKey=Diroredu\n' > "$file" )
chmod 0640 "$file"
