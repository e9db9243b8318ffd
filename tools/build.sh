#!/usr/bin/env bash
# The main job at this stage: set-up, then configure (once) and build both cross trees
# under build/.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

"$ZORQ_ROOT/tools/setup.sh"
if [ ! -f "$ZORQ_BUILD/CMakeCache.txt" ]; then
  cmake -S "$ZORQ_ROOT" -B "$ZORQ_BUILD" -G Ninja -DZORQ_SEVENZIP_DIR="$ZORQ_SEVENZIP_DIR" >/dev/null
fi
cmake --build "$ZORQ_BUILD" -j2
