; The Windows installer of the plug-in (64-bit; made by scripts/build-windows with Debian's NSIS).
; Defines it needs: VERSION, FILES_NSH (the file lists from scripts/windows/installer-files), OUTFILE.
; Puts the VST3 bundle in Common Files\VST3, the factory presets and the manual under the common
; application data folder (ProgramData\Movara, where the plug-in reads them), and an uninstaller
; listed among the installed programs. /S installs or uninstalls silently.
;
; An install either writes every file or leaves the installed version as it was: it first checks
; that no file it writes over is in use (a host holding the plug-in loaded), naming the file and
; offering Retry and Cancel (a silent install stops), keeps a copy of each file it overwrites and
; puts the copies back when a write fails. A stopped install exits with a non-zero code. The list
; of installed files stays in the installation folder: the uninstaller removes what it names, and
; the next install removes the files of it that the new version no longer ships. The uninstaller
; removes nothing while a file it names is in use (Retry and Cancel; a silent one stops with exit
; code 2); the registered quiet uninstall command runs it in place, so that its exit code counts.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; A file that cannot be written stops the install (Retry or Cancel), never is skipped.
AllowSkipFiles off

!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "PondrelTX5148"
!define PRODUCT_DISPLAY "Pondrel TX5148"
!define COMPANY "Movara"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "Uninstall ${PRODUCT}.exe"
; One full path a line (UTF-16); folders end in "\" and come after the files, each before its parent.
!define FILE_LIST "Installed files.txt"

!include "${FILES_NSH}"

Name "${PRODUCT_DISPLAY} ${VERSION}"
OutFile "${OUTFILE}"
; Only the uninstaller and the file list live here: the plug-in and its data go where hosts and
; the plug-in look.
InstallDir "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_DISPLAY} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COMPANY}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_DISPLAY} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The index of the shipped file being written (0 before the first): a failed install puts back
; every file up to it.
Var WrittenUpTo
; 1 when every shipped file has its marker (MarkShipped); else no file of the previous list is
; removed, only carried over into the new one.
Var MarkedAll

; The 64-bit registry and the all-users folders ($APPDATA is then ProgramData).
Function .onInit
  SetRegView 64
  SetShellVarContext all
  StrCpy $WrittenUpTo 0
FunctionEnd

; An uninstaller started without "_?=" copies itself to %TEMP%, starts the copy and exits 0 at
; once, before the copy has done anything: its exit code says nothing. The registered quiet
; uninstall command therefore runs it in place ("_?=" names the installation folder, last and
; unquoted), so that the caller waits and gets a non-zero exit code when nothing was removed.
; In place it cannot remove its own file while it runs: a copy started with
; "/RemoveUninstaller" does that once it has ended (see un.HandOverOwnRemoval).
Function un.onInit
  SetRegView 64
  SetShellVarContext all
  ClearErrors
  ${GetOptions} $CMDLINE "/RemoveUninstaller" $0
  ${IfNot} ${Errors}
    Call un.RemoveLeftUninstaller
    Quit
  ${EndIf}
FunctionEnd

; Waits (at most 30 s) until the uninstaller in the installation folder has ended, removes it and
; the folders it leaves empty, and has its own copy removed at the next restart.
Function un.RemoveLeftUninstaller
  ${For} $0 1 300
    Delete "$INSTDIR\${UNINSTALLER}"
    ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER}"
      ${Break}
    ${EndIf}
    Sleep 100
  ${Next}
  Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\${COMPANY}"
  Delete /REBOOTOK "$EXEPATH"
  RMDir /REBOOTOK "$EXEDIR"
FunctionEnd

; The uninstaller that runs in place cannot delete itself: a copy of it in a temporary folder
; does that once this one has ended.
Function un.HandOverOwnRemoval
  GetTempFileName $0
  Delete "$0"
  CreateDirectory "$0"
  ClearErrors
  CopyFiles /SILENT "$EXEPATH" "$0\${UNINSTALLER}"
  ${If} ${Errors}
    Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
    Return
  ${EndIf}
  Exec '"$0\${UNINSTALLER}" /RemoveUninstaller _?=$INSTDIR'
FunctionEnd

; Functions that installer and uninstaller share (NSIS names the uninstaller's "un.").
!macro PondrelSharedFunctions UN
  ; Returns when the file at the path on the stack is missing or can be written; while another
  ; program holds it (a host with the plug-in loaded), asks to close that program and retry, and
  ; stops when the user cancels or the run is silent.
  Function ${UN}WaitUntilWritable
    Exch $R0
    Push $R1
    ${Do}
      ${IfNot} ${FileExists} "$R0"
        ${Break}
      ${EndIf}
      ClearErrors
      FileOpen $R1 "$R0" a
      ${IfNot} ${Errors}
        FileClose $R1
        ${Break}
      ${EndIf}
      DetailPrint "In use: $R0"
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "This file is in use by another program:$\r$\n$\r$\n$R0$\r$\n$\r$\nClose every program that uses ${PRODUCT_DISPLAY} (your audio software), then click Retry. Cancel stops and leaves the installed version as it is." /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Abort "Stopped: $R0 is in use by another program."
      retry:
    ${Loop}
    Pop $R1
    Pop $R0
  FunctionEnd

  ; Pushes 1 when the path on the stack lies below a folder the installer manages and has no ".."
  ; in it, else 0: only such entries of a file list are ever removed.
  Function ${UN}IsManaged
    Exch $R0
    Push $R1
    Push $R2
    Push $R3
    Push $R4
    StrCpy $R1 0
    !insertmacro PondrelShippedRoots PondrelMatchRoot
    ${If} $R1 = 1
      StrLen $R2 $R0
      ${For} $R3 0 $R2
        StrCpy $R4 $R0 3 $R3
        ${If} $R4 == "\.."
          StrCpy $R1 0
          ${Break}
        ${EndIf}
      ${Next}
    ${EndIf}
    StrCpy $R0 $R1
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Exch $R0
  FunctionEnd

  ; Calls the function whose address is on top of the stack with each managed path of the list
  ; file below it that is a file (kind "file") or a folder (kind "folder", given above them).
  ; Stack, top first: function address, kind, list file.
  Function ${UN}ForEachListed
    Exch $R0 ; function
    Exch
    Exch $R1 ; kind
    Exch 2
    Exch $R2 ; list file
    Push $R3
    Push $R4
    Push $R5
    ClearErrors
    FileOpen $R3 "$R2" r
    ${IfNot} ${Errors}
      ${Do}
        ClearErrors
        FileReadUTF16LE $R3 $R4
        ${If} ${Errors}
          ${Break}
        ${EndIf}
        ; Without the line end.
        ${Do}
          StrCpy $R5 $R4 1 -1
          ${If} $R5 == "$\r"
          ${OrIf} $R5 == "$\n"
            StrCpy $R4 $R4 -1
          ${Else}
            ${Break}
          ${EndIf}
        ${Loop}
        ${If} $R4 == ""
          ${Continue}
        ${EndIf}
        Push $R4
        Call ${UN}IsManaged
        Pop $R5
        ${If} $R5 = 1
          StrCpy $R5 $R4 1 -1
          ${If} $R5 == "\"
            ${If} $R1 == "folder"
              StrCpy $R4 $R4 -1
              Push $R4
              Call $R0
            ${EndIf}
          ${ElseIf} $R1 == "file"
            Push $R4
            Call $R0
          ${EndIf}
        ${EndIf}
      ${Loop}
      FileClose $R3
    ${EndIf}
    Pop $R5
    Pop $R4
    Pop $R3
    Pop $R2
    Pop $R1
    Pop $R0
  FunctionEnd
!macroend

!macro PondrelMatchRoot ROOT
  StrLen $R2 "${ROOT}\"
  StrCpy $R3 $R0 $R2
  ${If} $R3 == "${ROOT}\"
    StrCpy $R1 1
  ${EndIf}
!macroend

!insertmacro PondrelSharedFunctions ""
!insertmacro PondrelSharedFunctions "un."

; Per shipped file: OP <index> <folder> <name> <local file>.
!macro PondrelCheckWritable INDEX DIR NAME SOURCE
  Push "${DIR}\${NAME}"
  Call WaitUntilWritable
!macroend

!macro PondrelCheckWritableUn INDEX DIR NAME SOURCE
  Push "${DIR}\${NAME}"
  Call un.WaitUntilWritable
!macroend

; Keeps a copy of the file it overwrites, then writes it; a failed write stops the install.
!macro PondrelWriteFile INDEX DIR NAME SOURCE
  StrCpy $WrittenUpTo ${INDEX}
  ${If} ${FileExists} "${DIR}\${NAME}"
    System::Call 'kernel32::CopyFileW(w "${DIR}\${NAME}", w "$PLUGINSDIR\previous\${INDEX}", i 0) i .r0'
    ${If} $0 = 0
      SetErrorLevel 2
      Abort "Could not keep a copy of ${DIR}\${NAME}."
    ${EndIf}
  ${EndIf}
  SetOutPath "${DIR}"
  ClearErrors
  File "${SOURCE}"
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "Could not write ${DIR}\${NAME}."
  ${EndIf}
!macroend

; Puts back what the install wrote over up to the failed file, and removes what it added.
!macro PondrelRestoreFile INDEX DIR NAME SOURCE
  ${If} ${INDEX} <= $WrittenUpTo
    ${If} ${FileExists} "$PLUGINSDIR\previous\${INDEX}"
      System::Call 'kernel32::CopyFileW(w "$PLUGINSDIR\previous\${INDEX}", w "${DIR}\${NAME}", i 0) i .r0'
      ${If} $0 = 0
        DetailPrint "Could not restore ${DIR}\${NAME}"
      ${EndIf}
    ${Else}
      Delete "${DIR}\${NAME}"
    ${EndIf}
  ${EndIf}
!macroend

; Marks the file as shipped by this version, in a tree of empty files under $PLUGINSDIR that
; mirrors the paths (drive letter as a folder), so that the previous list is compared in time
; linear in its length.
!macro PondrelMarkShipped INDEX DIR NAME SOURCE
  Push "${DIR}\${NAME}"
  Call MarkShipped
!macroend

!macro PondrelListFile INDEX DIR NAME SOURCE
  FileWriteUTF16LE $R9 "${DIR}\${NAME}$\r$\n"
!macroend

!macro PondrelListFolder DIR
  FileWriteUTF16LE $R9 "${DIR}\$\r$\n"
!macroend

!macro PondrelRemoveFolder DIR
  RMDir "${DIR}"
!macroend

!macro PondrelDeleteFile INDEX DIR NAME SOURCE
  Delete "${DIR}\${NAME}"
!macroend

; The marker of a path "X:\rest" is $PLUGINSDIR\shipped\X\rest; pushes "" for any other path.
Function MarkerOf
  Exch $R0
  Push $R1
  StrCpy $R1 $R0 1 1
  ${If} $R1 == ":"
    StrCpy $R1 $R0 1
    StrCpy $R0 $R0 "" 2
    StrCpy $R0 "$PLUGINSDIR\shipped\$R1$R0"
  ${Else}
    StrCpy $R0 ""
  ${EndIf}
  Pop $R1
  Exch $R0
FunctionEnd

Function MarkShipped
  Call MarkerOf
  Exch $R0
  Push $R1
  ${If} $R0 != ""
    ${GetParent} "$R0" $R1
    CreateDirectory "$R1"
    ClearErrors
    FileOpen $R1 "$R0" w
    ${IfNot} ${Errors}
      FileClose $R1
    ${EndIf}
  ${EndIf}
  ${IfNot} ${FileExists} "$R0"
    StrCpy $MarkedAll 0
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

; A file of the previous list that this version does not ship is removed; one that cannot be
; (held by a program) stays in the new list ($R9), so that a later install or the uninstaller
; removes it.
Function RemoveIfStaleFile
  Exch $R0
  Push $R1
  Push $R0
  Call MarkerOf
  Pop $R1
  ${If} $MarkedAll = 1
  ${AndIfNot} ${FileExists} "$R1"
    Delete "$R0"
  ${EndIf}
  ${If} ${FileExists} "$R0"
    ${If} $MarkedAll != 1
    ${OrIfNot} ${FileExists} "$R1"
      FileWriteUTF16LE $R9 "$R0$\r$\n"
    ${EndIf}
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

Function RemoveIfStaleFolder
  Exch $R0
  Push $R1
  Push $R0
  Call MarkerOf
  Pop $R1
  ${If} $MarkedAll = 1
  ${AndIfNot} ${FileExists} "$R1\*.*"
    RMDir "$R0"
  ${EndIf}
  ${If} ${FileExists} "$R0\*.*"
    ${If} $MarkedAll != 1
    ${OrIfNot} ${FileExists} "$R1\*.*"
      FileWriteUTF16LE $R9 "$R0\$\r$\n"
    ${EndIf}
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

Section "Install"
  InitPluginsDir
  CreateDirectory "$PLUGINSDIR\previous"

  ; Nothing is written before every file to write over is free.
  !insertmacro PondrelShippedFiles PondrelCheckWritable
  Push "$INSTDIR\${UNINSTALLER}"
  Call WaitUntilWritable

  !insertmacro PondrelShippedFiles PondrelWriteFile

  SetOutPath "$INSTDIR"
  ClearErrors
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "Could not write $INSTDIR\${UNINSTALLER}."
  ${EndIf}
  ; Every file is in place: nothing is put back from here on.
  StrCpy $WrittenUpTo 0

  ; The new list: what the previous version installed and could not be removed, then this
  ; version's files and folders.
  StrCpy $MarkedAll 1
  !insertmacro PondrelShippedFiles PondrelMarkShipped
  ClearErrors
  FileOpen $R9 "$INSTDIR\${FILE_LIST}.new" w
  ${If} ${Errors}
    SetErrorLevel 2
    Abort "Could not write $INSTDIR\${FILE_LIST}."
  ${EndIf}
  FileWriteUTF16LE /BOM $R9 ""
  Push "$INSTDIR\${FILE_LIST}"
  Push "file"
  GetFunctionAddress $0 RemoveIfStaleFile
  Push $0
  Call ForEachListed
  Push "$INSTDIR\${FILE_LIST}"
  Push "folder"
  GetFunctionAddress $0 RemoveIfStaleFolder
  Push $0
  Call ForEachListed
  !insertmacro PondrelShippedFiles PondrelListFile
  !insertmacro PondrelShippedFolders PondrelListFolder
  FileClose $R9
  Delete "$INSTDIR\${FILE_LIST}"
  Rename "$INSTDIR\${FILE_LIST}.new" "$INSTDIR\${FILE_LIST}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_DISPLAY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; A stopped install leaves the installed version as it was.
Function .onInstFailed
  ${If} $WrittenUpTo > 0
    !insertmacro PondrelShippedFiles PondrelRestoreFile
    !insertmacro PondrelShippedFolders PondrelRemoveFolder
  ${EndIf}
FunctionEnd

Function un.DeleteListed
  Exch $R0
  Delete "$R0"
  Pop $R0
FunctionEnd

Function un.RemoveListedFolder
  Exch $R0
  RMDir "$R0"
  Pop $R0
FunctionEnd

Function un.CheckListed
  Call un.WaitUntilWritable
FunctionEnd

; Removes the listed files one by one, and folders only once they are empty: a user's presets
; and settings live in Documents and are never touched. Nothing is removed while a listed file
; is in use: the uninstall then stops with exit code 2, the installation whole and registered.
Section "Uninstall"
  ${If} ${FileExists} "$INSTDIR\${FILE_LIST}"
    Push "$INSTDIR\${FILE_LIST}"
    Push "file"
    GetFunctionAddress $0 un.CheckListed
    Push $0
    Call un.ForEachListed
    Push "$INSTDIR\${FILE_LIST}"
    Push "file"
    GetFunctionAddress $0 un.DeleteListed
    Push $0
    Call un.ForEachListed
    Push "$INSTDIR\${FILE_LIST}"
    Push "folder"
    GetFunctionAddress $0 un.RemoveListedFolder
    Push $0
    Call un.ForEachListed
  ${Else}
    ; An installation whose list is gone: this version's own files.
    !insertmacro PondrelShippedFiles PondrelCheckWritableUn
    !insertmacro PondrelShippedFiles PondrelDeleteFile
    !insertmacro PondrelShippedFolders PondrelRemoveFolder
  ${EndIf}
  Delete "$INSTDIR\${FILE_LIST}"
  Delete "$INSTDIR\${UNINSTALLER}"
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    Call un.HandOverOwnRemoval
  ${EndIf}
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\${COMPANY}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
