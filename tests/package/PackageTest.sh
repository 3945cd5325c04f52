#!/usr/bin/env bash
# The Debian package end to end: scripts/package.sh makes it; dpkg installs
# it into a throwaway root (maintainer script included); the installed
# program starts offscreen and finds its help guide, its report logo and the
# installation's key; the desktop entry and the metadata pass their
# validators; a second installation keeps the key; a missing data file is
# named; removal leaves the key; after a build from the sources left its own
# configuration, the package still lays down its own and the key in use is
# the group's. Writes the package's size and build time to
# the summary file that scripts/test.sh prints.
# Arguments: <source folder> <build folder> <summary file>
set -euo pipefail
top=$1 build=$2 summary=$3

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps groupadd desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d /tmp/zavora-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# dpkg wants root to set owners; elsewhere fakeroot stands in.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(fakeroot)

ZAV_BUILD_DIR=$build "$top/scripts/package.sh" "$work/out" | tee "$work/package.txt"
grep -E '^Package (size|build time):' "$work/package.txt" >"$summary"

version=$(sed -n 's/^project(Zavora VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
deb=$work/out/zavora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no package $deb"

# Dependencies from the linked libraries, the drivers, LibreOffice recommended.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6sql6-sqlite libsqlite3-0 libpq5 libxlsxwriter; do
  grep -q "$p" <<<"$depends" || fail "Depends lacks $p: $depends"
done
# Each part of LibreOffice that makes PDF copies, without a screen or as a
# desk's full suite, so that installing the package replaces neither.
recommends=$(dpkg-deb -f "$deb" Recommends)
for p in writer calc impress; do
  grep -qF "libreoffice-$p-nogui | libreoffice-$p" <<<"$recommends" || fail "Recommends lacks LibreOffice $p: $recommends"
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/etc"
: >"$root/var/lib/dpkg/status"
printf 'root:x:0:\n' >"$root/etc/group"
printf 'root:*::\n' >"$root/etc/gshadow"
dpkg_root() {
  "${as_root[@]}" dpkg --root="$root" --force-depends --force-script-chrootless --force-not-root "$@" \
    >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }
}
dpkg_root -i "$deb"

share=$root/usr/share
data=$share/zavora
for f in "$root/usr/bin/zavora" "$data/Documentation/index.html" "$data/Documentation/contexts.txt" \
  "$data/Graphic Files/ZAV(Excel).gif" "$share/icons/hicolor/scalable/apps/com.orx.Zavora.svg"; do
  [ -f "$f" ] || fail "not installed: $f"
done
for size in 16 24 32 48 64 128 256; do
  [ -f "$share/icons/hicolor/${size}x${size}/apps/com.orx.Zavora.png" ] || fail "no icon of $size pixels"
done
[ "$(head -c 4 "$data/Graphic Files/ZAV(Excel).gif")" = GIF8 ] || fail "the report logo is no GIF"
# The blank office documents: Office packages whose main part has the type
# their extension stands for.
/usr/bin/python3 - "$data/Templates" <<'PY' || fail "blank office documents"
import sys, zipfile
kinds = {
    "Word.docx": "wordprocessingml.document.main+xml",
    "Word (Macro Enabled).docm": "ms-word.document.macroEnabled.main+xml",
    "Excel.xlsx": "spreadsheetml.sheet.main+xml",
    "Excel (Macro Enabled).xlsm": "ms-excel.sheet.macroEnabled.main+xml",
    "PowerPoint.pptx": "presentationml.presentation.main+xml",
    "PowerPoint (Macro Enabled).pptm": "ms-powerpoint.presentation.macroEnabled.main+xml",
}
for name, main in kinds.items():
    with zipfile.ZipFile(sys.argv[1] + "/" + name) as z:
        assert z.testzip() is None, name
        types = z.read("[Content_Types].xml").decode()
        assert main in types, name
        for part in ("_rels/.rels", "docProps/core.xml"):
            z.getinfo(part)
PY
desktop-file-validate "$share/applications/com.orx.Zavora.desktop" || fail "desktop entry"
grep -qx 'Categories=Office;' "$share/applications/com.orx.Zavora.desktop" || fail "desktop category"
appstreamcli validate --no-net "$share/metainfo/com.orx.Zavora.metainfo.xml" || fail "metadata"
if readelf -d "$root/usr/bin/zavora" "$root"/usr/lib/*/zavora/*.so "$root"/usr/lib/zavora/*.so 2>/dev/null |
  grep -E 'R(UN)?PATH' | grep -q "$build"; then
  fail "an installed run path points into the build folder"
fi

# The installation's key: laid down by the install step, owner and group only.
conf=$root/etc/ORX/Zavora/Zavora.conf
gid=$(awk -F: '$1 == "zavora" { print $3 }' "$root/etc/group")
[ -n "$gid" ] || fail "no group zavora"
[ "$(stat -c '%a %u %g' "$conf")" = "640 0 $gid" ] || fail "key file mode: $(stat -c '%a %u %g' "$conf")"
grep -qx 'CipherKey=Diroredu' "$conf" || fail "no cipher key in $conf"

# The installed program, started offscreen with nothing of the build in
# reach, finds its files and the key through the shared data folder.
# The menu entry starts it through zavora-start, which gives a user without
# a ZAV.ini one naming no database, so that the set-up wizard comes first.
check() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_DATA_DIRS="$share" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen "$root/usr/bin/${1:-zavora}" --check-installation
}
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
grep -qx 'Exec=zavora-start' "$share/applications/com.orx.Zavora.desktop" || fail "desktop entry's command"
check zavora-start >"$work/check.txt" 2>&1 || { cat "$work/check.txt" >&2; fail "the installed program did not find its files"; }
ini=$work/home/.local/share/ORX/Zavora/ZAV.ini
printf 'DBSQL:\r\nServerName:\r\nMirrorName:\r\n\r\n\r\n' | cmp -s - "$ini" || fail "first start's ZAV.ini"
cat "$work/check.txt"
grep -qxF "Help guide: $data/Documentation/index.html (found)" "$work/check.txt" || fail "help guide"
grep -qxF "Report logo: $data/Graphic Files/ZAV(Excel).gif (found)" "$work/check.txt" || fail "report logo"
grep -qxF "Installation configuration: $share/ORX/Zavora/Zavora.conf (found)" "$work/check.txt" || fail "key"

# Installed again over itself, the package keeps the key the machine has.
printf '[General]\nCipherKey=KeptKey\n' >"$conf"
dpkg_root -i "$deb"
grep -qx 'CipherKey=KeptKey' "$conf" || fail "the key was replaced"
[ "$(stat -c '%a' "$conf")" = 640 ] || fail "key file mode changed"

# A data file gone is named.
rm "$data/Graphic Files/ZAV(Excel).gif"
if check >"$work/check.txt" 2>&1; then fail "a missing report logo passed the check"; fi
grep -qxF "Report logo: $data/Graphic Files/ZAV(Excel).gif (missing)" "$work/check.txt" || fail "missing logo not named"

# Removal, even purging, takes the program and leaves the key.
dpkg_root --purge zavora
[ ! -e "$root/usr/bin/zavora" ] || fail "the program stayed"
grep -qx 'CipherKey=KeptKey' "$conf" || fail "removal took the key"
# A machine where Zavora was built and run from its sources first:
# scripts/run.sh's install-config.sh left a configuration in
# /usr/local/share (found before the package's), or, where that folder is
# not among the shared data folders, in /usr/share where the package's link
# goes. The package still lays down its own in /etc with the key those
# databases were written under, its link leads to it, and the key in use is
# readable by the group zavora and by nobody else.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  chmod 755 "$work"
  run_as_nobody() {  # <groups> <root> <data dirs>: the installed program's check as user nobody
    local home=$work/nobody
    rm -rf "$home" && mkdir -p "$home/runtime" && chmod 700 "$home/runtime" && chown -R 65534:65534 "$home"
    setpriv --reuid=65534 --regid=65534 "$1" env -i PATH=/usr/bin:/bin HOME="$home" \
      XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS="$3" \
      XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen "$2/usr/bin/zavora" --check-installation
  }
fi
for leftover in usr/local/share usr/share; do
  root=$work/root-$(tr / - <<<"$leftover")
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/etc" "$root/usr/local/share" "$root/usr/share"
  : >"$root/var/lib/dpkg/status"
  printf 'root:x:0:\n' >"$root/etc/group"
  printf 'root:*::\n' >"$root/etc/gshadow"
  if [ "$leftover" = usr/local/share ]; then
    dirs="$root/usr/local/share:$root/usr/share"
  else
    dirs="$root/usr/share"
  fi
  XDG_DATA_DIRS=$dirs "$top/scripts/install-config.sh"
  built=$root/$leftover/ORX/Zavora/Zavora.conf
  [ -f "$built" ] || fail "install-config.sh left no configuration in $leftover"
  # The databases of that machine were written under its key.
  sed -i 's/^CipherKey=.*/CipherKey=BuiltKey/' "$built"
  dpkg_root -i "$deb"

  conf=$root/etc/ORX/Zavora/Zavora.conf
  link=$root/usr/share/ORX/Zavora/Zavora.conf
  gid=$(awk -F: '$1 == "zavora" { print $3 }' "$root/etc/group")
  [ -f "$conf" ] || fail "after a build in $leftover: no $conf"
  [ "$(stat -c '%a %u %g' "$conf")" = "640 0 $gid" ] || fail "after a build in $leftover: key file mode: $(stat -c '%a %u %g' "$conf")"
  grep -qx 'CipherKey=BuiltKey' "$conf" || fail "after a build in $leftover: the machine's key was not taken over"
  [ -L "$link" ] && [ -f "$link" ] && cmp -s "$link" "$conf" || fail "after a build in $leftover: $link leads nowhere"
  [ ! -e "$root/etc/ORX/Zavora/Zavora.conf.kept" ] || fail "the key kept aside stayed"
  if [ "$leftover" = usr/local/share ]; then
    inuse=$built
    [ "$(stat -c '%a %g' "$built")" = "640 $gid" ] || fail "the key in use is not the group's: $(stat -c '%a %g' "$built")"
  else
    inuse=$link
  fi
  if declare -F run_as_nobody >/dev/null; then
    run_as_nobody --groups="$gid" "$root" "$dirs" >"$work/check.txt" 2>&1 ||
      { cat "$work/check.txt" >&2; fail "after a build in $leftover: a member of zavora cannot read the key"; }
    grep -qxF "Installation configuration: $inuse (found)" "$work/check.txt" || { cat "$work/check.txt" >&2; fail "key in use"; }
    if run_as_nobody --clear-groups "$root" "$dirs" >"$work/check.txt" 2>&1; then
      fail "after a build in $leftover: a user outside zavora reads the key"
    fi
    grep -qxF "Installation configuration: $inuse (not readable)" "$work/check.txt" || { cat "$work/check.txt" >&2; fail "key refused"; }
  fi
done

echo "package test passed"
