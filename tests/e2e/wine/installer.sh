#!/usr/bin/env bash
# An edition's per-user installer under Wine, silent throughout: it installs into the user's
# programs folder with a Start-menu shortcut whose target starts the program, lists itself
# among the installed programs, and adds the start at sign-in only when asked; an upgrade in
# place keeps the settings and the word list; the uninstaller removes every file and registry
# entry of the program and keeps the user's settings and word list unless told to remove them.
# Usage: installer.sh EDITION PRODUCT VERSION
set -euo pipefail
source "$(dirname "$0")/lib.sh"
edition=$1 product=$2 version=$3
wine_require
setup="${E2E_WINDOWS:?E2E_WINDOWS is not set}/$edition-$version-windows-x64-setup.exe"
if [ ! -f "$setup" ]; then
    [ -n "${E2E_REQUIRE_ALL:-}" ] && e2e_fail "$setup is not built"
    e2e_log "SKIP: $setup is not built (makensis missing)"
    exit "$E2E_SKIP"
fi
wine_setup

dir="$WINE_USER_DIR/AppData/Local/Programs/$product"
windir="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\$product"
link="$WINE_USER_DIR/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$product.lnk"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
# A registry value as Wine's reg prints it; empty when there is none.
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
install() { wine "$setup" /S "$@" || e2e_fail "the installer failed ($*)"; }
# The uninstaller runs on from a copy of itself in the temporary folder: wait until the path
# is gone (30 s, for a loaded machine).
wait_gone() {
    for _ in $(seq 1 600); do [ -e "$1" ] || return 0; sleep 0.05; done
    e2e_fail "the uninstaller left $1"
}

# --- install, without the start at sign-in ---
install /AUTOSTART=0
[ -f "$dir/$edition.exe" ] || e2e_fail "nothing installed in $dir: $(ls "$WINE_USER_DIR/AppData/Local/Programs" 2>&1)"
[ -f "$dir/LICENSE.txt" ] || e2e_fail "the licence is not installed"
[ -f "$link" ] || e2e_fail "no Start-menu shortcut $link"
[ -z "$(reg_value "$run_key" "$product")" ] || e2e_fail "a start at sign-in was added without being chosen"
[ "$(reg_value "$uninstall_key" DisplayName)" = "$product $version" ] || e2e_fail "not listed among the installed programs"
[ "$(reg_value "$uninstall_key" QuietUninstallString)" = "\"$windir\\uninstall.exe\" /S" ] ||
    e2e_fail "the uninstall entry names another uninstaller: $(reg_value "$uninstall_key" QuietUninstallString)"

# The shortcut's target (UTF-16 in the .lnk) is the installed program, and it starts.
target=$(strings -el "$link" | grep -i -o -m1 "[A-Za-z]:\\\\.*\\\\$edition\\.exe\$") || e2e_fail "the shortcut names no $edition.exe: $(strings -el "$link" | tr '\n' ' ')"
[ "${target,,}" = "${windir,,}\\$edition.exe" ] || e2e_fail "the shortcut starts $target"
WINE_APP_DIR=$dir
wine_write_settings "$edition" 0
WINE_PROGRAM_LOG="$E2E_TMP/program.log"
wine_start_file "$target"
wine_wait_title "$product $version" "$WINE_START_TIMEOUT" || e2e_fail "the program did not start from its shortcut's target"
wine_activate_main "$product $version" >/dev/null
wine_close_main "$product $version"
wine_wait_program_gone "$edition.exe" 10 || e2e_fail "the program did not end"
[ "$(wine_setting "$edition" HotKeyScanCode)" = 90 ] || e2e_fail "the installed program wrote no settings"
# The user's word list, as Add would have made it.
printf 'personal_ws-1.1 en 1 \nZorblat\n' >"$dir/en.pws"
cp "$dir/$edition.ini" "$E2E_TMP/settings.ini"
cp "$dir/en.pws" "$E2E_TMP/en.pws"

# --- upgrade in place, now with the start at sign-in ---
install /AUTOSTART=1
[ "$(reg_value "$run_key" "$product")" = "\"$windir\\$edition.exe\"" ] ||
    e2e_fail "the start at sign-in is not there when chosen: '$(reg_value "$run_key" "$product")'"
cmp -s "$dir/$edition.ini" "$E2E_TMP/settings.ini" || e2e_fail "the upgrade changed the settings file"
cmp -s "$dir/en.pws" "$E2E_TMP/en.pws" || e2e_fail "the upgrade changed the word list"
# An upgrade without the option keeps the choice.
install
[ -n "$(reg_value "$run_key" "$product")" ] || e2e_fail "an upgrade dropped the start at sign-in"

# --- uninstall: everything of the program goes, the user's files stay ---
wine "$dir/uninstall.exe" /S || e2e_fail "the uninstaller failed"
wait_gone "$dir/uninstall.exe"
left=$(cd "$dir" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./en.pws ./$edition.ini " ] || e2e_fail "the uninstaller left '$left' (the settings and word list only should stay)"
[ ! -e "$link" ] || e2e_fail "the shortcut stayed"
[ -z "$(reg_value "$run_key" "$product")" ] || e2e_fail "the start at sign-in stayed"
wine reg query "$uninstall_key" >/dev/null 2>&1 && e2e_fail "the program is still listed among the installed programs"

# --- again, and the uninstaller told to remove the user's files too: nothing stays ---
install /AUTOSTART=1
cmp -s "$dir/$edition.ini" "$E2E_TMP/settings.ini" || e2e_fail "a new installation changed the kept settings"
wine "$dir/uninstall.exe" /S /REMOVESETTINGS || e2e_fail "the uninstaller failed"
wait_gone "$dir"
[ -z "$(reg_value "$run_key" "$product")" ] || e2e_fail "the start at sign-in stayed"
wine reg query "$uninstall_key" >/dev/null 2>&1 && e2e_fail "the program is still listed among the installed programs"
e2e_log "PASS"
