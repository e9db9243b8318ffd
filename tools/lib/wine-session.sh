# Starts and stops the Wine session that tests and demos run in; sourced, never run.
# One WINEPREFIX per build tree (made once, reused), its own Xvfb display, and a warm
# persistent wine server, so that programs started under ctest do not inherit ctest's
# pipes through Wine's helper processes.

# wine_use_prefix PREFIX: the settings every Wine call of the project runs with.
wine_use_prefix() {
  export WINEPREFIX=$1 WINEARCH=win64
  # winemenubuilder would mirror start-menu shortcuts made by the plug-ins onto the host.
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# wine_session_start BUILD [PREFIX]: the tree's prefix (BUILD/wineprefix) unless named.
wine_session_start() {
  local build=$1
  wine_use_prefix "${2:-$build/wineprefix}"

  local displayfile=$build/xvfb.display
  rm -f "$displayfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  ZORQ_XVFB_PID=$!
  wine_session_wait "Xvfb did not start" test -s "$displayfile" || return 1
  export DISPLAY=:$(cat "$displayfile")

  wine_prefix_ensure
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1
  wine_session_start_desktop
}

# The desktop process starts with the first window and inherits the standard handles of
# the program that made it. Started inside ctest, it would hold that test's output pipe
# open until the last window of any test closes, and ctest would wait for it. Starting it
# here, detached, keeps it out of every test.
wine_session_start_desktop() {
  wine explorer.exe /desktop >/dev/null 2>&1 </dev/null &
  wine_session_wait "the desktop did not start" wine_session_desktop_running
}

# wine_session_wait MESSAGE COMMAND...: polls COMMAND for up to 30 s; fails with MESSAGE.
wine_session_wait() {
  local message=$1 waited=0
  shift
  until "$@"; do
    sleep 0.1
    waited=$((waited + 1))
    if [ $waited -gt 300 ]; then echo "wine-session: $message" >&2; return 1; fi
  done
}

wine_session_desktop_running() {
  local pid
  for pid in $(pgrep -f 'explorer.exe /desktop'); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      return 0
    fi
  done
  return 1
}

# Makes $WINEPREFIX unless it is ready. The marker holds the recipe's version: a prefix
# made by an older recipe is made anew.
wine_prefix_ensure() {
  local recipe=3
  if [ "$(cat "$WINEPREFIX/.zorq-ready" 2>/dev/null)" != "$recipe" ]; then
    echo "wine-session: creating the Wine prefix $WINEPREFIX"
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    wine_prefix_add_fonts
    wine_prefix_unmanage_windows
    echo "$recipe" >"$WINEPREFIX/.zorq-ready"
  fi
}

# Wine's own fonts (Tahoma, Marlett) and a CJK font linked behind the UI fonts, so
# Chinese texts in windows and screenshots show real characters.
wine_prefix_add_fonts() {
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  local face
  for face in "Tahoma" "Tahoma Bold" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
  done
  wineserver -w
}

# Xvfb has no window manager: Wine would wait about 2 s for one on every hide or destroy
# of a captioned window. Unmanaged windows need no manager.
wine_prefix_unmanage_windows() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
}

wine_session_stop() {
  wineserver -k 2>/dev/null || true
  if [ -n "${ZORQ_XVFB_PID:-}" ]; then
    kill "$ZORQ_XVFB_PID" 2>/dev/null || true
    wait "$ZORQ_XVFB_PID" 2>/dev/null || true
  fi
}
