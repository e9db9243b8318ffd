#!/usr/bin/env bash
# The test command: set-up, the format check (tools/check-format.sh), build
# (tools/build.sh), then every test of both trees under Wine and Xvfb. Extra arguments
# go to ctest (e.g. -R fsprim).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

"$ZORQ_ROOT/tools/setup.sh"
"$ZORQ_ROOT/tools/check-format.sh"
"$ZORQ_ROOT/tools/build.sh"
exec "$ZORQ_ROOT/tools/ctest-wine.sh" "$ZORQ_BUILD" "$@"
