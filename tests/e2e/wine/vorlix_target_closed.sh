#!/usr/bin/env bash
# The window the text came from closes while the check dialog is open: the corrected text
# is not typed into whichever window is in front now (another Notepad), it is left on the
# clipboard, and a message says so.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
wine_write_settings vorlix 0
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"

other_text="This window must stay as it is."
wine_start_notepad "$other_text" other
other=$WINE_EDITOR other_title=$WINE_EDITOR_TITLE
wine_start_notepad "Ths text has misteaks." source
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear"
wine_wait_stop Ths

# The user closes the source Notepad (unchanged, so it ends at once) and works in the other.
wine_activate "$WINE_EDITOR" "$WINE_EDITOR_TITLE" || e2e_fail "the source Notepad could not be activated"
xdotool key alt+F4
wine_wait_no_title "$WINE_EDITOR_TITLE" 10 || e2e_fail "the source Notepad did not close"
wine_activate "$other" "$other_title" || e2e_fail "the other Notepad could not be activated"

wine_wait_check_dialog 5 || e2e_fail "the check dialog is gone"
wine_wait_stop Ths
wine_pick_suggestion This
wine_wait_stop misteaks
wine_pick_suggestion mistakes
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "the dialog stayed open"
wine_answer_message Vorlix "The window the text came from has closed. The corrected text is on the clipboard." Return
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish"
wine_wait_editor_text "$other_text" 5 "$other_title"
clip=$(wine_probe clipboard) || e2e_fail "no text on the clipboard"
[ "$clip" = "This text has mistakes." ] || e2e_fail "the clipboard holds '$clip'"
x11=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING) || e2e_fail "X11 has no clipboard text"
[ "$x11" = "This text has mistakes." ] || e2e_fail "X11's clipboard holds '$x11'"
e2e_log "PASS"
