#!/usr/bin/env bash
# Runs the 7z extraction benchmark of a win32 build tree inside that tree's Wine session
# and prints its figures. Usage: bench-sevenzip.sh [BUILD_DIR]  (default: build/win32)
set -euo pipefail
source "$(dirname "$0")/lib/bench-run.sh"
bench_run bench_sevenzip_extract win32 "${1:-}"
