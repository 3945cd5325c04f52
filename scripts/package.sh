#!/usr/bin/env bash
# Builds what an installation holds (not the tests) and makes the Debian
# package zavora_<version>_<arch>.deb in the folder given (the build folder
# when none), then prints its path, its size and the time taken. Put it on a
# desk with: sudo apt install ./zavora_<version>_<arch>.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAV_BUILD_DIR:-$top/build}
out=$(mkdir -p "${1:-$build}" && cd "${1:-$build}" && pwd)
start=$(date +%s.%N)

"$top/scripts/build.sh" zav_installed
stage=$(mktemp -d "$out/.cpack.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$stage" >"$stage/cpack.log" 2>&1 || {
  cat "$stage/cpack.log" >&2
  exit 1
}
deb=$(find "$stage" -maxdepth 1 -name '*.deb' -print -quit)
[ -n "$deb" ] || { cat "$stage/cpack.log" >&2; echo "cpack made no package" >&2; exit 1; }
mv -f "$deb" "$out/"
deb=$out/$(basename "$deb")

end=$(date +%s.%N)
size=$(stat -c %s "$deb")
printf 'Package: %s\n' "$deb"
printf 'Package size: %s bytes (%s KiB)\n' "$size" $(( (size + 1023) / 1024 ))
awk -v a="$start" -v b="$end" 'BEGIN { printf "Package build time: %.1f s\n", b - a }'
