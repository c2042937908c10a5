#!/usr/bin/env bash
# Fails when a Windows program imports a DLL that Windows itself does not provide: the zip
# carries no runtime DLLs, so any such import would stop the program from starting.
# Usage: check_imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1
exe=$2
[ -f "$exe" ] || { echo "missing: $exe"; exit 1; }
command -v "$objdump" >/dev/null || { echo "missing: $objdump"; exit 1; }

# DLLs every Windows from 7 on has in system32.
system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll shlwapi.dll
  advapi32.dll ole32.dll oleaut32.dll msvcrt.dll imm32.dll uxtheme.dll version.dll winmm.dll "

imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr -d '\r')
[ -n "$imports" ] || { echo "$exe: no import table found"; exit 1; }
status=0
while read -r dll; do
  lower=$(printf '%s' "$dll" | tr '[:upper:]' '[:lower:]')
  if [[ "$system_dlls" == *" $lower "* ]]; then
    echo "ok   $dll"
  else
    echo "FAIL $dll is not a Windows system DLL"
    status=1
  fi
done <<< "$imports"
exit $status
