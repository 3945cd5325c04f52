#!/usr/bin/env bash
# Lays down the installation's configuration file when no installation has one
# yet: the cipher key that protects the account names and addresses in the
# user table. Every installation that opens one database must carry the same
# key; databases written by earlier installations use this default.
#
# Every account that runs Zavora on this machine must read the key, and no
# other: the file goes into the first shared data folder, owned by the
# account that set Zavora up and readable by the group zavora (as the Debian
# package lays down its own), and that account joins the group. A file left
# by an earlier run that only its owner could read is given to the group too.
# Creating the group and writing the shared folder take root: run as another
# account, this script asks sudo for them; without sudo the file stays under
# this account's own data folder, of use to this account only.
set -euo pipefail
group=zavora
dirs=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
IFS=: read -r -a entries <<<"$dirs"

# The account that sets Zavora up: the one that called sudo, else this one.
user=${SUDO_USER:-$(id -un)}
if [ "$(id -u)" -eq 0 ]; then
  as_root() { "$@"; }
elif command -v sudo >/dev/null; then
  as_root() { sudo "$@"; }
else
  as_root() { return 1; }
fi

say() { printf 'Zavora: %s\n' "$*"; }
advice() {
  say "to let another account on this machine start Zavora, add it to the group $group:"
  say "    sudo adduser <account> $group     (in effect from that account's next login)"
}

# The group, made when the machine has none; false when it cannot be made.
ensure_group() {
  getent group "$group" >/dev/null && return 0
  # Another set-up may make it at the same moment.
  as_root groupadd --system "$group" 2>/dev/null || getent group "$group" >/dev/null || return 1
  getent group "$group" >/dev/null || return 1
  say "made the group $group for the accounts that run Zavora."
}

# The setting-up account in the group (root needs no group to read it).
join_group() {
  [ "$user" = root ] && return 0
  id -nG "$user" 2>/dev/null | tr ' ' '\n' | grep -qx "$group" && return 0
  if as_root usermod -a -G "$group" "$user" 2>/dev/null; then
    say "added the account $user to the group $group (in effect from its next login)."
  else
    say "the account $user could not be added to the group $group: sudo adduser $user $group"
  fi
}

# The folders above the file must let the group through to it.
open_folders() {
  as_root chmod go+x "$1/ORX" "$1/ORX/Zavora"
}

existing=""
for d in "${entries[@]}"; do
  case "$d" in /*) ;; *) continue ;; esac
  # A folder this account cannot enter still hides a file: look as root.
  if [ -e "$d/ORX/Zavora/Zavora.conf" ] || as_root test -e "$d/ORX/Zavora/Zavora.conf" 2>/dev/null; then
    existing=$d
    break
  fi
done

if [ -n "$existing" ]; then
  file=$existing/ORX/Zavora/Zavora.conf
  # The package's link to /etc and its file there are the package's to keep.
  [ -L "$file" ] && exit 0
  if ensure_group; then
    mode=$(as_root stat -c '%a %G' "$file" 2>/dev/null || true)
    if [ "$mode" != "640 $group" ] && [ -n "$mode" ]; then
      if as_root chgrp "$group" "$file" && as_root chmod 0640 "$file" && open_folders "$existing"; then
        say "the cipher key file $file is now readable by its owner and the group $group (it was ${mode% *})."
        advice
      fi
    fi
    join_group
  fi
  exit 0
fi

target=""
for d in "${entries[@]}"; do
  case "$d" in /*) ;; *) continue ;; esac
  if [ -d "$d" ] && { [ -w "$d" ] || as_root true 2>/dev/null; }; then target=$d; break; fi
done

if [ -n "$target" ] && ensure_group; then
  file=$target/ORX/Zavora/Zavora.conf
  tmp=$(mktemp)
  printf '[General]\nCipherKey=Diroredu\n' >"$tmp"
  # Never readable by others, not even while it is being put in place.
  if as_root mkdir -p "$target/ORX/Zavora" && open_folders "$target" &&
    as_root install -m 0640 -o "$user" -g "$group" "$tmp" "$file" 2>/dev/null; then
    rm -f "$tmp"
    say "laid down the cipher key file $file, readable by $user and the group $group only."
    join_group
    advice
    exit 0
  fi
  rm -f "$tmp"
fi

# No way to the shared folders: this account's own copy.
file=${XDG_DATA_HOME:-$HOME/.local/share}/CommonAppData/ORX/Zavora/Zavora.conf
[ -f "$file" ] && exit 0
mkdir -p "$(dirname "$file")"
( umask 027; printf '[General]\nCipherKey=Diroredu\n' > "$file" )
chmod 0640 "$file"
say "laid down the cipher key file $file, under this account's own data folder: only $user can use it."
say "for other accounts on this machine, have an administrator run: sudo $(cd "$(dirname "$0")" && pwd)/install-config.sh"
