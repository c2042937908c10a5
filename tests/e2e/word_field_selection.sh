#!/usr/bin/env bash
# The full edition: selecting the text of the check dialog's word field to type over it
# leaves the editor's selection alone (no PRIMARY is taken from it), so the corrected text
# still replaces the selection instead of landing beside it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- mousepad xclip import aspell dbus-run-session

original="Ths line has misteaks."
expected="This line has mistakes."
e2e_start_editor "$original"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window titled 'Vorlix 4.1'"

e2e_editor_select_all
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "the check dialog did not appear"
e2e_activate "$dialog" || e2e_fail "the check dialog could not be activated"
# Select the word field's whole text and type the correction over it, at both stops. Once
# the dialog's menu has come and gone, the selection has been made.
xdotool key ctrl+a
e2e_window_menu_roundtrip "$dialog" Vorlix
primary=$(timeout 5 xclip -o -selection primary 2>/dev/null || true)
[ "$primary" = "$original" ] || e2e_fail "the editor lost its PRIMARY selection; it now holds '$primary'"
e2e_screenshot "$E2E_ARTIFACTS/word-field-selected.png"
xdotool type --delay 30 This
xdotool key Return ctrl+a
xdotool type --delay 30 mistakes
xdotool key Return
e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog stayed open after the last misspelling"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the title does not say the check finished"

text=$(e2e_wait_editor_text "$expected")
[ "$text" = "$expected" ] || e2e_fail "editor holds '$text', expected '$expected'"
e2e_log "PASS"
