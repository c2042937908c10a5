; Per-user Windows installer of one edition, made on Linux with Debian's makensis:
;   makensis -DPRODUCT=Vorlix -DPROGRAM=vorlix -DVERSION=4.1 -DSTAGE=<the zip's files>
;            -DICON=<large.ico> -DOUTFILE=<setup.exe> installer.nsi
; No administrator rights: it installs into the user's programs folder
; (%LOCALAPPDATA%\Programs\<Product>), with a Start-menu shortcut, an uninstaller in the
; list of installed programs (HKCU) and, if chosen, a start at sign-in (HKCU Run, the same
; entry the program's window menu sets). An upgrade in place leaves the user's settings and
; personal word list alone; the uninstaller asks about them.
; Silent use: setup.exe /S [/AUTOSTART=0|1]; uninstall.exe /S [/REMOVESETTINGS].

; 64-bit, as the programs are (a 32-bit installer would also need 32-bit Windows support).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the last installation went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "The Vorlix and Quendra developers (MIT licence)"

Section "${PRODUCT}" SecProgram
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The program, Aspell and the texts; never the user's settings or word list, which an
  ; upgrade keeps as they are.
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}.exe" "" "$INSTDIR\${PROGRAM}.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Vorlix and Quendra developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The hotkey works only while the program runs.
Section /o "Start when I sign in" SecAutostart
  WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\${PROGRAM}.exe"'
SectionEnd

; Not chosen (also on an upgrade that unticks it): no start at sign-in.
Section "-autostart off"
  ${IfNot} ${SectionIsSelected} ${SecAutostart}
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  ${EndIf}
SectionEnd

LangString DESC_Program ${LANG_ENGLISH} "${PRODUCT} with GNU Aspell and its English dictionary."
LangString DESC_Autostart ${LANG_ENGLISH} "Starts ${PRODUCT} each time you sign in to Windows. You can change this later in the menu of its window."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DESC_Program)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAutostart} $(DESC_Autostart)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ; An upgrade keeps the choice made before; /AUTOSTART=0 or 1 decides when given.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${PRODUCT}"
  ${If} $0 != ""
    !insertmacro SelectSection ${SecAutostart}
  ${EndIf}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AUTOSTART=" $2
  ${IfNot} ${Errors}
    ${If} $2 == "1"
      !insertmacro SelectSection ${SecAutostart}
    ${Else}
      !insertmacro UnselectSection ${SecAutostart}
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Exactly the files the installer put there (listed when it was made).
!include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  ; The user's own: the settings file and the personal word list (with Aspell's
  ; replacement list). Kept unless the user says otherwise; silently with /REMOVESETTINGS.
  StrCpy $0 "keep"
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/REMOVESETTINGS" $2
  ${IfNot} ${Errors}
    StrCpy $0 "remove"
  ${ElseIf} ${FileExists} "$INSTDIR\${PROGRAM}.ini"
  ${OrIf} ${FileExists} "$INSTDIR\*.pws"
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
      "Also remove your ${PRODUCT} settings (${PROGRAM}.ini) and your personal word list?$\r$\n$\r$\nChoose No to keep them for a later installation." \
      /SD IDNO IDNO keep
    StrCpy $0 "remove"
  ${EndIf}
  keep:
  ${If} $0 == "remove"
    Delete "$INSTDIR\${PROGRAM}.ini"
    Delete "$INSTDIR\*.pws"
    Delete "$INSTDIR\*.prepl"
    Delete "$INSTDIR\*.pws.bak"
    Delete "$INSTDIR\*.prepl.bak"
  ${EndIf}
  RMDir "$INSTDIR"
SectionEnd
