; The peer installer: the same client payload as the shipped installer, packed by the
; NSIS compiler into one solid LZMA stream and installed silently (/S). It does what a
; plain installation of ours does that a user sees: the files, the uninstall entry, the
; App Paths marker, the URL protocol and the start-menu shortcut.
; makensis -DPAYLOAD=<client folder> -DOUTFILE=<image> lumeno.nsi
Unicode true
SetCompressor /SOLID lzma
Name "Lumeno"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Lumeno"
RequestExecutionLevel admin
SilentInstall silent

Section
  SetOutPath "$INSTDIR"
  File /r "${PAYLOAD}\*"
  WriteRegDWORD HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\Lumeno" "Installed" 1
  WriteRegStr HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Lumeno" "DisplayName" "Lumeno"
  WriteRegStr HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Lumeno" "UninstallString" "$INSTDIR\Uninst.exe"
  WriteRegStr HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Lumeno" "InstallSource" "$INSTDIR\"
  WriteRegStr HKCR "zorqc" "URL Protocol" ""
  WriteRegStr HKCR "zorqc\Shell\open\command" "" '"$INSTDIR\Lumeno.exe" %1'
  CreateShortcut "$SMPROGRAMS\Lumeno.lnk" "$INSTDIR\Lumeno.exe"
SectionEnd
