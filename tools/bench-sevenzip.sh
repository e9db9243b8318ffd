#!/usr/bin/env bash
# Runs the 7z extraction benchmark of a win32 build tree inside that tree's Wine session
# and prints its figures. Usage: bench-sevenzip.sh [BUILD_DIR]  (default: build/win32)
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
source "$ZORQ_ROOT/tools/lib/wine-session.sh"

build=$(cd "${1:-$ZORQ_BUILD/win32}" && pwd)
exe=$build/bench/sevenzip_extract/bench_sevenzip_extract.exe
if [ ! -f "$exe" ]; then
  echo "bench-sevenzip: $exe is missing; build the target bench_sevenzip_extract first" >&2
  exit 1
fi
trap wine_session_stop EXIT
wine_session_start "$build"
wine "$exe"
