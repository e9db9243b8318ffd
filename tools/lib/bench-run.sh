# Runs one benchmark program of a build tree inside that tree's Wine session; sourced,
# never run. The program is bench/<name>/bench_<name>.exe of the tree.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$ZORQ_ROOT/tools/lib/wine-session.sh"

# bench_run TARGET DEFAULT_ARCH [BUILD_DIR]  (default tree: $ZORQ_BUILD/DEFAULT_ARCH)
bench_run() {
  local target=$1 arch=$2 build
  build=$(cd "${3:-$ZORQ_BUILD/$arch}" && pwd)
  local exe=$build/bench/${target#bench_}/$target.exe
  if [ ! -f "$exe" ]; then
    echo "$(basename "$0" .sh): $exe is missing; build the target $target first" >&2
    exit 1
  fi
  trap wine_session_stop EXIT
  wine_session_start "$build"
  wine "$exe"
}
