#!/usr/bin/env bash
# Runs ctest over a build tree inside that tree's Wine session (prefix, Xvfb display,
# warm server), then tears the session down. Usage: ctest-wine.sh BUILD_DIR [ctest args]
# BUILD_DIR may be the two-tree build (build/) or one cross tree configured by hand.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
source "$ZORQ_ROOT/tools/lib/wine-session.sh"

build=$(cd "$1" && pwd)
shift
trap wine_session_stop EXIT
wine_session_start "$build"
ctest --test-dir "$build" --timeout 300 --output-on-failure "$@"
