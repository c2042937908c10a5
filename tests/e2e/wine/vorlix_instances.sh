#!/usr/bin/env bash
# A second start of the Windows program while its title says "Checking Spelling" and then
# "Checking Finished" finds the running one (by the mark on its main window) and ends.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
wine_write_settings vorlix 0
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"
wine_start_notepad "Ths text." letter
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear"
wine_wait_title "Checking Spelling" 5 || e2e_fail "the title does not say the check runs"

# Started as a user starts it again; /wait: the launcher ends when the program does.
second_start() {
    e2e_spawn wine start /wait /unix "$WINE_APP_DIR/vorlix.exe" >>"$E2E_TMP/second.log" 2>&1
    e2e_wait_exit "$E2E_LAST_PID" 60 || e2e_fail "a second start while the title reads '$1' kept running"
    [ "$(wine_program_pids vorlix.exe | wc -l)" = 1 ] || e2e_fail "not one program running after a second start"
}
second_start "Checking Spelling"
wine_dialog_button "$WINE_IDCANCEL"
wine_wait_title "Checking Finished" 10 || e2e_fail "the cancelled check did not finish"
second_start "Checking Finished"
e2e_log "PASS"
