#!/usr/bin/env bash
# Runs the peer benchmark (bench/peer) over the shipped installer of a win32 build tree,
# in a fresh Wine prefix of its own. Usage: bench-peer.sh [BUILD_DIR] [ROUND_US] [--synthetic]
# (default: build/win32; ROUND_US: the cost of one message round in the installer, as
# bench_install measures it; --synthetic: bench_install's 61 MB client instead of ours)
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
source "$ZORQ_ROOT/tools/lib/wine-session.sh"

build=$(cd "${1:-$ZORQ_BUILD/win32}" && pwd)
work=$build/bench-peer
rm -rf "$work"
mkdir -p "$work"
trap wine_session_stop EXIT
wine_session_start "$work" "$work/wineprefix" >/dev/null
python3 "$ZORQ_ROOT/bench/peer/peer_bench.py" --product "$build/product" --out "$work" \
  ${2:+--round-us "$2"} ${3:+"$3"}
