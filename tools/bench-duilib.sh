#!/usr/bin/env bash
# Runs the DuiLib layout benchmark of a win64 build tree inside that tree's Wine session
# (Xvfb display) and prints its figures. Usage: bench-duilib.sh [BUILD_DIR]
# (default: build/win64)
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
source "$ZORQ_ROOT/tools/lib/wine-session.sh"

build=$(cd "${1:-$ZORQ_BUILD/win64}" && pwd)
exe=$build/bench/duilib_layout/bench_duilib_layout.exe
if [ ! -f "$exe" ]; then
  echo "bench-duilib: $exe is missing; build the target bench_duilib_layout first" >&2
  exit 1
fi
trap wine_session_stop EXIT
wine_session_start "$build"
wine "$exe"
