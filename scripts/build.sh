#!/usr/bin/env bash
# Configures and builds Zavora into ./build (or $ZAV_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAV_BUILD_DIR:-$top/build}
# The compiler cache lives outside the clone so that a fresh clone reuses it.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/zavora-ccache}
export CCACHE_BASEDIR=$top
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
mkdir -p "$CCACHE_DIR"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" --parallel "$(nproc)"
