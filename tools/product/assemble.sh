#!/usr/bin/env bash
# Assembles the shipped installer from the built pieces; run by the build (target
# zorq_product of the 32-bit tree) on every build, it redoes only what its inputs changed.
#
#   assemble.sh OUT CLIENT_FOLDER SEVENZIP_DLL NAME=BUILT_FILE...
#
# NAME=BUILT_FILE: the 32-bit programs (Installer.exe, SetupPack.exe, Parvel.dll,
# Hookra.dll, Camsel32.dll) as built.
#
# OUT/release/: the shipped binaries without debug information; OUT/debug/NAME.debug:
# their debug information, linked from the binary by name (.gnu_debuglink).
# OUT/stage/ui/ and OUT/stage/client/: the two payload folders; the client folder's
# Uninst.exe carries the uninstall catalog of that folder. OUT/Installer.exe: the image.
# When the client folder lacks a file, no image is made: OUT/MISSING says which files, and
# the build goes on so the rest of the tree stays usable.
set -euo pipefail
source "$(dirname "$0")/../lib/common.sh"
source "$ZORQ_ROOT/tools/lib/wine-session.sh"

out=$1 client=$2 sevenzip=$3
shift 3
mkdir -p "$out/release" "$out/debug" "$out/stage/ui" "$out/stage/client"

# The client folder of the 64-bit tree; Hookra.dll, Camsel32.dll and Uninst.exe join it.
client_files=(Lumeno.exe Wintrel.dll DuiLib.dll quenta_cn.dll quenta_tw.dll quenta_us.dll packres)
missing=()
for name in "${client_files[@]}"; do
  [ -f "$client/$name" ] || missing+=("$name")
done

changed=0
# release_copy SOURCE NAME: OUT/release/NAME without debug sections, the debug information
# in OUT/debug/NAME.debug. Only when the source or this script is newer.
release_copy() {
  local source name=$2
  source=$(realpath "$1")
  local target=$out/release/$name debug=$out/debug/$name.debug
  # A changed recipe (this script) redoes every copy.
  if [ -f "$target" ] && [ ! "$source" -nt "$target" ] && [ ! "$0" -nt "$target" ]; then
    return 0
  fi
  local objcopy=i686-w64-mingw32-objcopy
  case $(x86_64-w64-mingw32-objdump -f "$source" | sed -n 's/.*file format //p') in
    pei-x86-64) objcopy=x86_64-w64-mingw32-objcopy ;;
  esac
  # Resource-only libraries (the language DLLs) have no debug information to keep.
  if ! x86_64-w64-mingw32-objdump -h "$source" | grep -q ' \.debug_info '; then
    rm -f "$debug"
    cp "$source" "$target.partial" && mv "$target.partial" "$target"
    changed=1
    return 0
  fi
  "$objcopy" --only-keep-debug "$source" "$debug"
  # The link is made in the debug folder, where the name alone finds the file. Its section
  # name lives in the COFF string table, which rewriting an image's resources cuts off: the
  # installer, whose copies SetupPack fills, goes without and is matched by name.
  local link=(--add-gnu-debuglink="$name.debug")
  [ "$name" = Installer.exe ] && link=()
  (cd "$out/debug" && "$objcopy" --strip-all "${link[@]}" "$source" "$target.partial")
  mv "$target.partial" "$target"
  changed=1
}

# stage_copy SOURCE FOLDER: a copy under OUT/stage/FOLDER when the source is newer.
stage_copy() {
  local source=$1 target=$out/stage/$2/$(basename "$1")
  if [ -f "$target" ] && [ ! "$source" -nt "$target" ] && cmp -s "$source" "$target"; then
    return 0
  fi
  cp -p "$source" "$target"
  changed=1
}

for pair in "$@"; do
  release_copy "${pair#*=}" "${pair%%=*}"
done
for name in "${client_files[@]}"; do
  [ -f "$client/$name" ] || continue
  if [ "$name" = packres ]; then
    cp -p "$client/$name" "$out/release/$name.partial" && mv "$out/release/$name.partial" "$out/release/$name"
  else
    release_copy "$client/$name" "$name"
  fi
done

# SetupPack ships too: its release copy, with the 7z.dll it needs beside it.
cp -p "$sevenzip" "$out/release/7z.dll"
for name in Parvel.dll Hookra.dll 7z.dll; do stage_copy "$out/release/$name" ui; done
for name in "${client_files[@]}" Hookra.dll Camsel32.dll; do
  [ -f "$out/release/$name" ] && stage_copy "$out/release/$name" client
done

image=$out/Installer.exe
if [ ${#missing[@]} -gt 0 ]; then
  rm -f "$image" "$out/stage/client/Uninst.exe"
  echo "the client folder $client lacks ${missing[*]}" >"$out/MISSING"
  echo "product: the installer image is NOT assembled: $(cat "$out/MISSING")" >&2
  exit 0
fi
rm -f "$out/MISSING"
if [ $changed -eq 0 ] && [ -f "$image" ] && [ ! "$out/release/Installer.exe" -nt "$image" ] &&
  [ ! "$0" -nt "$image" ]; then
  exit 0
fi

# SetupPack runs under Wine in the tree's own prefix; no display is needed. Output goes to
# a file, so that no Wine helper process holds the build tool's pipe.
wine_use_prefix "$(dirname "$out")/wineprefix"
wine_prefix_ensure >/dev/null
log=$out/assemble.log
: >"$log"
# A host path as Windows programs under Wine see it (drive Z: is the host's root).
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
setuppack() {
  if ! wine "$out/release/SetupPack.exe" "$@" >>"$log" 2>&1 </dev/null; then
    echo "product: SetupPack $1 failed:" >&2
    cat "$log" >&2
    rm -f "$image"
    exit 1
  fi
}

# The uninstaller lists the staged client folder, itself included, so that the next
# installation over this one removes exactly these files.
cp "$out/release/Installer.exe" "$out/stage/client/Uninst.exe"
setuppack uninstaller --installed "$(windows_path "$out/stage/client")" \
  "$(windows_path "$out/stage/client/Uninst.exe")"
# Rewriting resources drops the COFF string table that holds long section names.
python3 "$ZORQ_ROOT/tools/product/product_files.py" restore-string-table \
  "$out/release/Installer.exe" "$out/stage/client/Uninst.exe"
cp "$out/release/Installer.exe" "$image.partial"
setuppack image --password --ui "$(windows_path "$out/stage/ui")" \
  --client "$(windows_path "$out/stage/client")" "$(windows_path "$image.partial")"
python3 "$ZORQ_ROOT/tools/product/product_files.py" restore-string-table \
  "$out/release/Installer.exe" "$image.partial"
mv "$image.partial" "$image"
echo "product: $image ($(stat -c %s "$image") bytes)"
