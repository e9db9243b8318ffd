#!/usr/bin/env bash
# The main job: set-up and the release build (tools/build.sh), then the shipped installer
# of build/win32/product installed for real in a fresh Wine prefix, checked from outside,
# the installed client started; screenshots and the Wine prefix in out/, a summary on
# stdout. Exit code 0 only when every check held.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

"$ZORQ_ROOT/tools/build.sh"
exec "$ZORQ_ROOT/tools/product/run-job.sh" "$ZORQ_BUILD/win32/product" \
  "$ZORQ_BUILD/win32/tools/product/product_window_driver.exe" "$ZORQ_ROOT/out"
