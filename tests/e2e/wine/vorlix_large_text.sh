#!/usr/bin/env bash
# The full edition on a 10 KB text of many CRLF lines whose only misspellings sit at the
# start and near the end: the check dialog scrolls each highlighted word into sight, and
# Notepad gets the whole text back with both words changed and every line end kept.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
wine_write_settings vorlix 0
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"

line="The quick brown fox jumps over the lazy dog near the river bank."$'\r\n'
body=""
while [ ${#body} -lt 10000 ]; do body+=$line; done
original="Ths line comes first."$'\r\n'"$body""Here are some misteaks at the end."
expected="This line comes first."$'\r\n'"$body""Here are some mistakes at the end."
wine_start_notepad "$original" large
[ "$(wine_editor_text)" = "$original" ] || e2e_fail "Notepad did not load the whole text"
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear"
wine_wait_stop Ths
wine_probe --wait 5 --expect 1 shown "$WINE_DIALOG" "$WINE_IDC_TEXT" >/dev/null || e2e_fail "the first word is not in sight"
wine_pick_suggestion This
wine_wait_stop misteaks
wine_probe --wait 5 --expect 1 shown "$WINE_DIALOG" "$WINE_IDC_TEXT" >/dev/null ||
    e2e_fail "the highlighted word near the end is scrolled out of sight"
wine_screenshot check-dialog-end
wine_pick_suggestion mistakes
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "the dialog stayed open after the last misspelling"
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish"
wine_wait_editor_text "$expected" 10
clip=$(wine_probe clipboard) || e2e_fail "no text on the clipboard after the paste"
[ "$clip" = "$expected" ] || e2e_fail "the clipboard holds ${#clip} characters, not the ${#expected} expected"
e2e_log "PASS"
