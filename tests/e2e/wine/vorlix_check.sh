#!/usr/bin/env bash
# The full edition from its zip, checking Notepad's text through the check dialog: a chosen
# suggestion with Change, Skip, a typed replacement, Add's question declined, a double-clicked
# suggestion, Add; the personal word list written in the program folder and honoured by the
# next check, which (the text being correct) shows no dialog; Single Click; Cancel pastes
# nothing; Close keeps the changes made so far.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
wine_write_settings vorlix 0
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"

# Accented words (unknown to the English dictionary: skipped) before the later stops: the
# highlight only lands on them if positions count right.
original="Ths naïve café has a sentense with misteaks, says Zorblat."
expected="This naïve café has a sentence with mistakes, says Zorblat."
wine_start_notepad "$original" letter
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear"
wine_wait_title "Checking Spelling" 5 || e2e_fail "the title does not say the check runs"
wine_wait_stop Ths
[ "$(wine_probe text "$WINE_DIALOG" "$WINE_IDC_TEXT")" = "$original" ] || e2e_fail "the dialog does not show the whole text"
[ "$(wine_probe text "$WINE_DIALOG" "$WINE_IDC_WORD_LABEL")" = "Unknown word:" ] || e2e_fail "the label does not read 'Unknown word:'"
[ "$(wine_probe cursel "$WINE_DIALOG" "$WINE_IDC_SUGGESTIONS")" = -1 ] || e2e_fail "a suggestion is selected at the first stop"
wine_screenshot check-dialog
wine_pick_suggestion This
wine_wait_stop naïve
wine_dialog_button "$WINE_IDC_SKIP"
wine_wait_stop café
wine_dialog_button "$WINE_IDC_SKIP"
wine_wait_stop sentense
wine_type_replacement sentence
wine_wait_stop misteaks
# Add with a suggestion selected asks first; Cancel adds nothing and stays at the word.
wine_click_suggestion mistakes 1
wine_probe --wait 5 --expect mistakes text "$WINE_DIALOG" "$WINE_IDC_WORD" >/dev/null || e2e_fail "the word field did not take the suggestion"
wine_dialog_button "$WINE_IDC_ADD"
wine_answer_message Vorlix "Do you want to add mistakes to your personal dictionary?" Escape
wine_wait_check_dialog 5 || e2e_fail "the dialog is gone after the question"
wine_probe --wait 5 --expect misteaks selection "$WINE_DIALOG" "$WINE_IDC_TEXT" >/dev/null || e2e_fail "Cancel in the question moved on"
wine_click_suggestion mistakes 2
wine_wait_stop Zorblat
wine_dialog_button "$WINE_IDC_ADD"
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "the dialog stayed open after the last misspelling"
wine_wait_title "Checking Finished" 10 || e2e_fail "the title does not say the check finished"
wine_wait_editor_text "$expected" 10
wine_probe --wait 5 --contains iconic state "Checking Finished" - >/dev/null || e2e_fail "the main window was not minimized after the check"
wine_wait_foreground "$WINE_EDITOR_TITLE" 5 || e2e_fail "Notepad is not in front after the paste"
clip=$(wine_probe clipboard) || e2e_fail "no text on the clipboard after the paste"
[ "$clip" = "$expected" ] || e2e_fail "the clipboard holds '$clip'"

# The added word is in Aspell's personal list in the program folder.
pws="$WINE_APP_DIR/en.pws"
[ -f "$pws" ] || e2e_fail "no personal word list in the program folder: $(ls "$WINE_APP_DIR")"
tr -d '\r' <"$pws" | grep -qx Zorblat || e2e_fail "Zorblat is not in $pws: $(cat -A "$pws")"

# A correct text (correct thanks to the personal list): no dialog, the text comes back as
# it was, placed on the clipboard by the program (it marks it for no clipboard history).
# Nor does it take the foreground from Notepad, even for a moment.
correct="Zorblat writes a correct line."
wine_start_notepad "$correct" correct
wine_editor_select_all
fronts="$E2E_TMP/fronts"
: >"$fronts"
wine "$E2E_WINE_DIR/winprobe.exe" fronts "Checking Finished" 30 >"$fronts" 2>&1 &
fronts_pid=$!
e2e_wait_until 30 grep -q '^ready' "$fronts" || e2e_fail "the foreground watch did not start: $(cat "$fronts")"
xdotool key super+z
wine_wait_title "Checking Finished" 15 || e2e_fail "the check of a correct text did not finish by itself"
wait "$fronts_pid" || e2e_fail "the foreground watch failed: $(cat "$fronts")"
[ "$(sed -n 2p "$fronts" | tr -d '\r')" = 0 ] || e2e_fail "the foreground changed $(sed -n 2p "$fronts") times during the check of a correct text"
wine_wait_editor_text "$correct" 5
formats=$(wine_probe formats)
grep -q ' CanIncludeInClipboardHistory$' <<<"$formats" || e2e_fail "the program did not place the text (formats: $(tr '\n' ' ' <<<"$formats"))"

# Cancel after a change: Notepad's text stays as it was.
two="Anothr sentense here."
wine_start_notepad "$two" cancel
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear for Cancel"
wine_wait_stop Anothr
# With Single Click ticked, one click on a suggestion replaces the word and moves on.
[ "$(wine_probe check "$WINE_DIALOG" '#1019')" = 0 ] || e2e_fail "Single Click is ticked when the dialog opens"
wine_dialog_button '#1019'
wine_probe --wait 5 --expect 1 check "$WINE_DIALOG" '#1019' >/dev/null || e2e_fail "Single Click did not tick"
wine_click_suggestion Another 1
wine_wait_stop sentense
[ "$(wine_probe text "$WINE_DIALOG" "$WINE_IDC_TEXT")" = "Another sentense here." ] || e2e_fail "Single Click did not replace the word"
wine_dialog_button "$WINE_IDCANCEL"
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "Cancel did not close the dialog"
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish after Cancel"
wine_wait_editor_text "$two" 5

# Close after a change: the change made so far is pasted, the rest left.
wine_start_notepad "$two" close
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear for Close"
wine_wait_stop Anothr
wine_pick_suggestion Another
wine_wait_stop sentense
wine_dialog_button "$WINE_IDOK"
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "Close did not close the dialog"
wine_wait_editor_text "Another sentense here." 10
e2e_log "PASS"
