#!/usr/bin/env bash
# Fails when a C or C++ file of the project differs from what .clang-format makes of it,
# and names every such file.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

cd "$ZORQ_ROOT"
mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h')
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "check-format: not formatted with clang-format (run: clang-format -i FILE):" >&2
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
