#!/usr/bin/env bash
# The full edition checks text in Wine's WordPad (a RichEdit control, not Notepad's EDIT):
# the selection is copied, corrected in the dialog and pasted back.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
wine_write_settings vorlix 0
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"

wine_start_wordpad "Here is a sentense with misteaks." wordpad
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear"
wine_wait_stop sentense
wine_pick_suggestion sentence
wine_wait_stop misteaks
wine_pick_suggestion mistakes
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "the dialog stayed open"
wine_wait_editor_text "Here is a sentence with mistakes." 10
wine_screenshot wordpad
e2e_log "PASS"
