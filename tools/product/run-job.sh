#!/usr/bin/env bash
# Runs the product job (main_job.py) in a Wine session of its own: a fresh prefix and an
# Xvfb display under OUT_DIR, torn down at the end.
# Usage: run-job.sh [--lean] PRODUCT_DIR WINDOW_DRIVER_EXE OUT_DIR
set -euo pipefail
source "$(dirname "$0")/../lib/common.sh"
source "$ZORQ_ROOT/tools/lib/wine-session.sh"

lean=()
if [ "${1:-}" = --lean ]; then lean=(--lean); shift; fi
if [ $# -ne 3 ]; then
  echo "usage: run-job.sh [--lean] PRODUCT_DIR WINDOW_DRIVER_EXE OUT_DIR" >&2
  exit 2
fi
product=$1 driver=$2 out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Nothing of an earlier run may count: the prefix is made anew every time.
rm -rf "$out/wineprefix"
started=$(date +%s.%N)
trap wine_session_stop EXIT
wine_session_start "$out" "$out/wineprefix" >/dev/null
prepared=$(date +%s.%N)
python3 "$ZORQ_ROOT/tools/product/main_job.py" "${lean[@]}" --product "$product" \
  --driver "$driver" --out "$out" --setup-seconds "$(awk "BEGIN { print $prepared - $started }")"
