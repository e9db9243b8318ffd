#!/usr/bin/env bash
# Runs the combined-file benchmark of a win32 build tree inside that tree's Wine session
# and prints its figures. Usage: bench-combined.sh [BUILD_DIR]  (default: build/win32)
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
source "$ZORQ_ROOT/tools/lib/wine-session.sh"

build=$(cd "${1:-$ZORQ_BUILD/win32}" && pwd)
exe=$build/bench/combined/bench_combined.exe
if [ ! -f "$exe" ]; then
  echo "bench-combined: $exe is missing; build the target bench_combined first" >&2
  exit 1
fi
trap wine_session_stop EXIT
wine_session_start "$build"
wine "$exe"
