#!/usr/bin/env bash
# Runs every benchmark under bench/ (each through its tools/bench-*.sh, one after the
# other: they share the cores), keeps their outputs in BUILD/bench-logs/, then prints one
# table of figures, floors and ratios and writes it to bench/RESULTS.md
# (tools/bench_table.py). Usage: bench-all.sh [BUILD_DIR] (default: build/, both trees)
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

build=$(cd "${1:-$ZORQ_BUILD}" && pwd)
logs=$build/bench-logs
mkdir -p "$logs"
run() {
  local name=$1
  shift
  echo "bench-all: $name" >&2
  if ! "$@" >"$logs/$name.txt" 2>&1; then
    echo "bench-all: $name failed (output in $logs/$name.txt)" >&2
  fi
}
run sevenzip "$ZORQ_ROOT/tools/bench-sevenzip.sh" "$build/win32"
run combined "$ZORQ_ROOT/tools/bench-combined.sh" "$build/win32"
run install "$ZORQ_ROOT/tools/bench-install.sh" "$build/win32"
round_us=$(sed -n 's/.*in the installers: \([0-9.]*\) and.*/\1/p' "$logs/install.txt")
run peer "$ZORQ_ROOT/tools/bench-peer.sh" "$build/win32" "$round_us"
run peer61 "$ZORQ_ROOT/tools/bench-peer.sh" "$build/win32" "$round_us" --synthetic
run duilib "$ZORQ_ROOT/tools/bench-duilib.sh" "$build/win64"
run tabs "$ZORQ_ROOT/tools/bench-tabs.sh" "$build/win64"
python3 "$ZORQ_ROOT/tools/bench_table.py" "$logs" "$ZORQ_ROOT/bench/RESULTS.md"
