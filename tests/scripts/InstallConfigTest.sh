#!/usr/bin/env bash
# install-config.sh as the README's first command runs it, and the built
# program started by real OS accounts afterwards: the account that set
# Zavora up and a second account it added to the group zavora both read the
# cipher key; an account outside the group does not, and nobody else can.
# Also a key file that an earlier run left readable by its owner only is
# given to the group. Needs root to make the accounts (77: skipped).
# Usage: InstallConfigTest.sh <source folder> <built zavora>
set -euo pipefail
top=$1
program=$2
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || ! command -v useradd >/dev/null; then
  echo "needs root, setpriv and useradd to make OS accounts: skipped"
  exit 77
fi

work=$(mktemp -d /tmp/zav-installconfig.XXXXXX)
chmod 755 "$work"
tag=$$
first=zavic_a$tag second=zavic_b$tag outsider=zavic_c$tag
cleanup() {
  for u in "$first" "$second" "$outsider"; do userdel "$u" >/dev/null 2>&1 || true; done
  for g in "$first" "$second" "$outsider"; do groupdel "$g" >/dev/null 2>&1 || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for u in "$first" "$second" "$outsider"; do
  mkdir -p "$work/$u/runtime"
  useradd --no-create-home --home-dir "$work/$u" --shell /usr/sbin/nologin --user-group "$u"
  chown -R "$u:$u" "$work/$u"
  chmod 700 "$work/$u" "$work/$u/runtime"
done

share=$work/share
mkdir -p "$share"

# The program's installation check as an account, with its groups as a new
# login of that account would have them.
check_as() {
  local u=$1 home=$work/$1
  setpriv --reuid="$u" --regid="$u" --init-groups env -i PATH=/usr/bin:/bin HOME="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS="$share" \
    XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen "$program" --check-installation
}
key=$share/ORX/Zavora/Zavora.conf

# The first account runs the set-up (through sudo for what needs root).
out=$(SUDO_USER=$first XDG_DATA_DIRS=$share "$top/scripts/install-config.sh")
echo "$out"
[ -f "$key" ] || fail "no key file in the shared folder"
[ "$(stat -c '%a %U %G' "$key")" = "640 $first zavora" ] || fail "key file: $(stat -c '%a %U %G' "$key")"
grep -qx 'CipherKey=Diroredu' "$key" || fail "no key in the file"
id -nG "$first" | tr ' ' '\n' | grep -qx zavora || fail "the setting-up account is not in the group zavora"
grep -qF "laid down the cipher key file $key, readable by $first and the group zavora only." <<<"$out" || fail "what it did is not said"
grep -qF "sudo adduser <account> zavora" <<<"$out" || fail "how to add another account is not said"

# The second account, added as the script says.
adduser --quiet "$second" zavora
for u in "$first" "$second"; do
  check_as "$u" >"$work/check.txt" 2>&1 || { cat "$work/check.txt" >&2; fail "$u cannot start Zavora"; }
  grep -qxF "Installation configuration: $key (found)" "$work/check.txt" || { cat "$work/check.txt" >&2; fail "$u does not read the key"; }
done
if check_as "$outsider" >"$work/check.txt" 2>&1; then fail "an account outside the group reads the key"; fi
grep -qxF "Installation configuration: $key (not readable)" "$work/check.txt" || { cat "$work/check.txt" >&2; fail "outsider"; }

# Run again, the script changes nothing and says nothing.
out=$(SUDO_USER=$first XDG_DATA_DIRS=$share "$top/scripts/install-config.sh")
[ -z "$out" ] || fail "a second run said: $out"

# An earlier run left the file readable by root only: given to the group.
chgrp root "$key"
chmod 0600 "$key"
out=$(XDG_DATA_DIRS=$share "$top/scripts/install-config.sh")
echo "$out"
[ "$(stat -c '%a %G' "$key")" = "640 zavora" ] || fail "an old key file stays its owner's: $(stat -c '%a %G' "$key")"
grep -qF "is now readable by its owner and the group zavora (it was 600)" <<<"$out" || fail "the change is not said"
check_as "$second" >"$work/check.txt" 2>&1 || { cat "$work/check.txt" >&2; fail "$second cannot read the mended file"; }

echo "install-config test passed"
