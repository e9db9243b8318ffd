#!/usr/bin/env bash
# Runs the end-to-end installation benchmark of a win32 build tree inside that tree's Wine
# session (Xvfb display) and prints its figures. Usage: bench-install.sh [BUILD_DIR]
# (default: build/win32)
set -euo pipefail
source "$(dirname "$0")/lib/bench-run.sh"
bench_run bench_install win32 "${1:-}"
