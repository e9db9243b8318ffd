#!/usr/bin/env bash
# Runs the DuiLib layout benchmark of a win64 build tree inside that tree's Wine session
# (Xvfb display) and prints its figures. Usage: bench-duilib.sh [BUILD_DIR]
# (default: build/win64)
set -euo pipefail
source "$(dirname "$0")/lib/bench-run.sh"
bench_run bench_duilib_layout win64 "${1:-}"
