#!/usr/bin/env bash
# Installs what Zavora needs, builds the program (the tests are built by
# scripts/test.sh) and starts it. A user without a ZAV.ini gets one that names
# no database yet, so that the set-up wizard creates the embedded SQLite
# database on the first start.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# Zavora is a desktop program: say so before a long build, not after it.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  cat >&2 <<'MSG'
Zavora needs a graphical desktop session, and none is open here (neither
DISPLAY nor WAYLAND_DISPLAY is set). Start it from a terminal of your desktop,
or on a machine without a screen under a virtual X server:

    sudo apt-get install -y xvfb x11vnc      # then watch it with a VNC viewer
    xvfb-run -a -s "-screen 0 1920x1080x24" ./scripts/run.sh
MSG
  exit 1
fi

echo "Installing the packages Zavora needs (only those still missing)..."
"$top/scripts/install-deps.sh"
echo "Building Zavora (the first build takes several minutes)..."
"$top/scripts/build.sh" zavora

data=${XDG_DATA_HOME:-$HOME/.local/share}/ORX/Zavora
if [ ! -f "$data/ZAV.ini" ]; then
  mkdir -p "$data"
  printf 'DBSQL:\r\nServerName:\r\nMirrorName:\r\n\r\n\r\n' > "$data/ZAV.ini"
fi
"$top/scripts/install-config.sh"
program=${ZAV_BUILD_DIR:-$top/build}/app/zavora
echo "Starting Zavora."
# An account that has just joined the group zavora has it from its next
# login on; until then the program is started in that group.
if ! id -nG | tr ' ' '\n' | grep -qx zavora && id -nG "$(id -un)" | tr ' ' '\n' | grep -qx zavora; then
  ZAV_PROGRAM=$program exec sg zavora -c 'exec "$ZAV_PROGRAM"'
fi
exec "$program"
