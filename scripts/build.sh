#!/usr/bin/env bash
# Configures and builds Zavora into ./build (or $ZAV_BUILD_DIR). Arguments
# name the targets to build (all of them when none); ZAV_JOBS caps the jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAV_BUILD_DIR:-$top/build}
# The compiler cache lives outside the clone so that a fresh clone reuses it,
# wherever that clone lies: paths are taken relative to the clone and the
# working folder is left out of the key.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/zavora-ccache}
export CCACHE_BASEDIR=$top
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
mkdir -p "$CCACHE_DIR"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${ZAV_JOBS:-$(nproc)}" "${targets[@]}"
