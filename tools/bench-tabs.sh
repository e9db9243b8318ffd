#!/usr/bin/env bash
# Runs the tab strip benchmark of a win64 build tree inside that tree's Wine session
# (Xvfb display) and prints its figures. Usage: bench-tabs.sh [BUILD_DIR]
# (default: build/win64)
set -euo pipefail
source "$(dirname "$0")/lib/bench-run.sh"
bench_run bench_tab_strip win64 "${1:-}"
