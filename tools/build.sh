#!/usr/bin/env bash
# The main job at this stage: set-up, then configure and build both cross trees under
# build/. Configuring every time is cheap and carries changed inputs (the 7-Zip pin, a
# toolchain file) into an existing tree.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

"$ZORQ_ROOT/tools/setup.sh"
cmake -S "$ZORQ_ROOT" -B "$ZORQ_BUILD" -G Ninja -DZORQ_SEVENZIP_DIR="$ZORQ_SEVENZIP_DIR" >/dev/null
cmake --build "$ZORQ_BUILD" -j"$(nproc)"
