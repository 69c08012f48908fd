; The Windows installer: dist/hb362-setup-<version>-x64.exe, made by scripts/windows.sh
; with Debian's makensis:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DVERSION4=1.0.0.0 -DFILES_NSH=.../files.nsh
;            -DICON=.../hb362.ico -DOUTFILE=.../hb362-setup-1.0-x64.exe hb362.nsi
;
; FILES_NSH (written by scripts/windows.sh from the zip's staging folder) defines the
; macros HB362_INSTALL_FILES and HB362_REMOVE_FILES: the same list of files, so the
; uninstaller removes exactly what was installed.
;
; Per machine into Program Files when the user may (administrators), else per user
; into %LOCALAPPDATA%\Programs; "/AllUsers" or "/CurrentUser" on the command line
; choose. "/S" installs silently with the default components.
;
; The user's own folder (文档\HB362: name.n, room files) is never touched by the
; uninstaller.

; Debian's wine64 runs 64-bit programs only, and the programs are 64-bit anyway.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
ManifestDPIAware true

!ifndef VERSION | VERSION4 | FILES_NSH | ICON | OUTFILE
  !error "VERSION, VERSION4, FILES_NSH, ICON and OUTFILE must be defined (see scripts/windows.sh)"
!endif

!define PRODUCT "HB362 电脑调试系统"
!define STATION "HB362 工位批量下载"
!define GUIDE "HB362 使用指南"
!define PROGID "HB362.RoomFile"
!define APPKEY "Software\HB362"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\HB362"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

; The installer's own version resource.
VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} 安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "HB362"
VIAddVersionKey /LANG=2052 "LegalCopyright" "HB362"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "HB362"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${APPKEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${APPKEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "当前用户没有管理员权限，不能为本机所有用户安装 $(^Name)。"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.zh-CN.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "查看使用指南"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

!include "${FILES_NSH}"

; The folder every shortcut starts the programs in. Per user: the installing user's
; 文档\HB362, made now. Per machine the shortcuts serve every user of the computer, so
; they start in the user's profile folder (always there; the shell expands the
; variable when the shortcut is opened) and the programs, given --user-folder, move
; on into that user's own 文档\HB362, making it when missing.
Var WorkFolder

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Function PrepareWorkFolder
  ; $DOCUMENTS of the installing user, whatever the install mode.
  SetShellVarContext current
  CreateDirectory "$DOCUMENTS\HB362"
  ${If} $MultiUser.InstallMode == "AllUsers"
    SetShellVarContext all
    StrCpy $WorkFolder "%USERPROFILE%"
  ${Else}
    StrCpy $WorkFolder "$DOCUMENTS\HB362"
  ${EndIf}
FunctionEnd

Section "!${PRODUCT}" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro HB362_INSTALL_FILES
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Start-menu entries. A shortcut's working folder is $OUTDIR when it is made.
  Call PrepareWorkFolder
  CreateDirectory "$SMPROGRAMS\HB362"
  StrCpy $OUTDIR $WorkFolder
  CreateShortcut "$SMPROGRAMS\HB362\${PRODUCT}.lnk" "$INSTDIR\hb362.exe" "--user-folder" \
      "$INSTDIR\hb362.exe" 0 SW_SHOWNORMAL "" "通过串口读取、修改并写回 HB362 中控的参数"
  CreateShortcut "$SMPROGRAMS\HB362\${STATION}.lnk" "$INSTDIR\hb362-station.exe" \
      "--user-folder" "$INSTDIR\hb362-station.exe" 0 SW_SHOWNORMAL "" \
      "把一个参数模板依次下载到各个串口上的 HB362 中控"
  StrCpy $OUTDIR "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\HB362\${GUIDE}.lnk" "$INSTDIR\README.zh-CN.html"

  ; Room files open in the window: "…\hb362.exe" --user-folder "file". The file name
  ; is made absolute before the program changes into the user's folder.
  WriteRegStr SHCTX "Software\Classes\.HB362" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\.HB362" "Content Type" "application/x-hb362"
  WriteRegStr SHCTX "Software\Classes\.HB362\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "HB362 房间参数文件"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\hb362.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell" "" "open"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open" "" "用 HB362 电脑调试系统打开(&O)"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" \
      '"$INSTDIR\hb362.exe" --user-folder "%1"'

  ; Where it is, for the uninstaller and a later installer.
  WriteRegStr SHCTX "${APPKEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${APPKEY}" "InstallMode" "$MultiUser.InstallMode"

  ; The entry in the system's list of programs.
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\hb362.exe,0"
  WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "HB362"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" \
      '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTKEY}" "QuietUninstallString" \
      '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTKEY}" "EstimatedSize" "$0"

  ; Explorer shows the new icon and "open" at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "桌面快捷方式" SecDesktop
  Call PrepareWorkFolder
  StrCpy $OUTDIR $WorkFolder
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\hb362.exe" "--user-folder" \
      "$INSTDIR\hb362.exe" 0 SW_SHOWNORMAL "" "通过串口读取、修改并写回 HB362 中控的参数"
  StrCpy $OUTDIR "$INSTDIR"
SectionEnd

LangString DESC_SecMain ${LANG_SIMPCHINESE} \
    "调试工具 hb362.exe、工位批量下载 hb362-station.exe、命令行工具 hb362-cli.exe、使用指南、开始菜单项和 .HB362 房间文件的关联。"
LangString DESC_SecDesktop ${LANG_SIMPCHINESE} "在桌面上放一个“${PRODUCT}”的快捷方式。"
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} $(DESC_SecMain)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} $(DESC_SecDesktop)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  ; Exactly what was installed; a file the user put into the folder keeps it.
  !insertmacro HB362_REMOVE_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\HB362\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\HB362\${STATION}.lnk"
  Delete "$SMPROGRAMS\HB362\${GUIDE}.lnk"
  RMDir "$SMPROGRAMS\HB362"
  Delete "$DESKTOP\${PRODUCT}.lnk"

  ; The association, where it is still ours.
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegValue SHCTX "Software\Classes\.HB362\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.HB362\OpenWithProgids"
  ReadRegStr $0 SHCTX "Software\Classes\.HB362" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\.HB362" ""
    DeleteRegValue SHCTX "Software\Classes\.HB362" "Content Type"
    ; (/ifempty looks at subkeys only: a program that took the files over keeps them.)
    DeleteRegKey /ifempty SHCTX "Software\Classes\.HB362"
  ${EndIf}

  DeleteRegKey SHCTX "${APPKEY}"
  DeleteRegKey SHCTX "${UNINSTKEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
