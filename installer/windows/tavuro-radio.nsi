; The Windows installer of Tavuro Radio, made by scripts/windows-build with
; Debian's makensis from the portable folder dist/windows/Tavuro Radio/.
; Per user, without administrator rights: the program goes to
; %LOCALAPPDATA%\Programs\Tavuro Radio, a Start-menu shortcut carries the
; AppUserModelID that the media controls and notifications go by, and the
; uninstaller is listed under "Apps & features". /S installs silently.
;
; Defined on the command line: VERSION, SOURCE_DIR (the portable folder),
; FILES (an include listing its files and folders for the uninstaller),
; OUT_FILE.

; A 64-bit installer for a 64-bit program: it writes the registry and folders
; a 64-bit Windows gives that program, without redirection.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define APP_NAME "Tavuro Radio"
!define APP_ID "app.tavuro.Radio"
!define EXE "tavuro-radio.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${APP_NAME}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${SOURCE_DIR}\app_icon.ico"
UninstallIcon "${SOURCE_DIR}\app_icon.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP_NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP_NAME} installer"
VIAddVersionKey "CompanyName" "Tavuro"
VIAddVersionKey "LegalCopyright" "Tavuro"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define MUI_ICON "${SOURCE_DIR}\app_icon.ico"
!define MUI_UNICON "${SOURCE_DIR}\app_icon.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Sets System.AppUserModel.ID on a shortcut through the shell link's
; IPropertyStore (propkey.h: PKEY_AppUserModel_ID = {9F4C2855-9F79-4B39-
; A8D0-E1D42DE1D5F3}, 5), as the shell reads it. Leaves the HRESULT in $0.
!macro SetShortcutAppId LINK ID
  Push "${ID}"
  Push "${LINK}"
  Call SetShortcutAppId
  Pop $0
!macroend

Function SetShortcutAppId
  Exch $0 ; the shortcut
  Exch
  Exch $1 ; the id
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  Push $9
  ; CLSID_ShellLink, IID_IShellLinkW
  System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, \
                 g "{000214F9-0000-0000-C000-000000000046}", *p .r2) i .r9'
  ${If} $9 = 0
    ; IPersistFile::Load (slot 5), STGM_READWRITE
    System::Call '$2->0(g "{0000010b-0000-0000-C000-000000000046}", *p .r3) i .r9'
    ${If} $9 = 0
      System::Call '$3->5(w r0, i 2) i .r9'
      ${If} $9 = 0
        ; IPropertyStore::SetValue (slot 6) with a VT_LPWSTR value, Commit (slot 7)
        System::Call '$2->0(g "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}", *p .r4) i .r9'
        ${If} $9 = 0
          System::Call '*(g "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}", i 5) p .r5'
          System::Call '*(&i2 31, &i2 0, &i2 0, &i2 0, w r1, p 0) p .r6'
          System::Call '$4->6(p r5, p r6) i .r9'
          ${If} $9 = 0
            System::Call '$4->7() i .r9'
          ${EndIf}
          System::Free $5
          System::Free $6
          System::Call '$4->2()'
          ; IPersistFile::Save (slot 6) to the file it was loaded from
          ${If} $9 = 0
            System::Call '$3->6(p 0, i 1) i .r9'
          ${EndIf}
        ${EndIf}
      ${EndIf}
      System::Call '$3->2()'
    ${EndIf}
    System::Call '$2->2()'
  ${EndIf}
  StrCpy $0 $9
  Pop $9
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${APP_NAME} needs a 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File /r "${SOURCE_DIR}\*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
  !insertmacro SetShortcutAppId "$SMPROGRAMS\${APP_NAME}.lnk" "${APP_ID}"
  DetailPrint "AppUserModelID on the shortcut: HRESULT $0"

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Tavuro"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  ; Only what the installer put there: a folder chosen by hand may hold more.
  !include "${FILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; "Start with Windows" ends with the program; the listener's settings and
  ; favourites in %APPDATA%\Tavuro stay.
  DeleteRegValue HKCU "${RUN_KEY}" "${APP_NAME}"
SectionEnd
