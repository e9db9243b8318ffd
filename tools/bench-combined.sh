#!/usr/bin/env bash
# Runs the combined-file benchmark of a win32 build tree inside that tree's Wine session
# and prints its figures. Usage: bench-combined.sh [BUILD_DIR]  (default: build/win32)
set -euo pipefail
source "$(dirname "$0")/lib/bench-run.sh"
bench_run bench_combined win32 "${1:-}"
