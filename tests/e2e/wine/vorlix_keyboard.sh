#!/usr/bin/env bash
# The full edition used from the keyboard alone: the check dialog opens with the focus in the
# word field, Tab and Shift+Tab walk its controls in template order (the hidden Undo left
# out), an arrow key in the list chooses a suggestion, the mnemonics Alt+C and Alt+S press
# Change and Skip, Enter presses Change, and Escape cancels (nothing is pasted). In the main
# window the focus starts in the hotkey control, Tab goes round the rest, the hotkey is
# refused there, and the About command opens the About box, which Escape or Enter closes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
wine_write_settings vorlix 0
# Wine hands web addresses to xdg-open: this one writes down what it was given.
mkdir -p "$E2E_TMP/browser"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$E2E_TMP/opened" >"$E2E_TMP/browser/xdg-open"
chmod +x "$E2E_TMP/browser/xdg-open"
export PATH="$E2E_TMP/browser:$PATH"
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"

# Waits until the window's focus is on the control (an id, or - for none of them).
wait_focus_in() {
    local window=$1 want=$2 after=$3 got
    got=$(wine_probe --wait 5 --expect "$want" focus "$window") ||
        e2e_fail "after $after the focus is on control '$got' of '$window', not '$want'"
}
wait_focus() { wait_focus_in "$WINE_DIALOG" "$@"; }

# The main window opens with the focus in the hotkey control (id 0, no tab stop); Tab then
# goes round Alt, Control, Shift, WinKey, Change and Advanced configuration options.
main=$(wine_activate_main "Vorlix 4.1")
wait_focus_in "Vorlix 4.1" 0 "the main window opened"
for id in 1001 1002 1003 1004 1006 1008 1001; do
    xdotool key Tab
    wait_focus_in "Vorlix 4.1" "$id" Tab
done
# The hotkey pressed with the main window in front is refused with a message.
xdotool key super+z
wine_answer_message Vorlix "Oops: Push HotKey from within application you wish to perform spell check." Return
wine_probe title "Vorlix 4.1" >/dev/null || e2e_fail "the main window's title changed after the refused press"

original="Ths sentense has misteaks in it."
wine_start_notepad "$original" keys
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear"
wine_wait_stop Ths
wait_focus 1009 "the dialog opened"

# Tab order: word, suggestions, Change, Skip, Define, Add, Close, Cancel, text, Single Click.
for id in 1012 1010 1014 1018 1013 1 2 1008 1019 1009; do
    xdotool key Tab
    wait_focus "$id" Tab
done
for id in 1019 1008 2; do
    xdotool key shift+Tab
    wait_focus "$id" Shift+Tab
done

# Tabbing through the text leaves its highlight alone (an edit the dialog manager tabs into
# has its whole text selected, and a Change would then replace all of it with the word).
wine_wait_stop Ths
xdotool key Tab
wait_focus 1008 Tab
wine_wait_stop Ths
xdotool key alt+c
wait_focus 1010 Alt+C
wine_probe --wait 5 --expect "$original" text "$WINE_DIALOG" "$WINE_IDC_TEXT" >/dev/null ||
    e2e_fail "Change from the text replaced more than the word: '$(wine_probe text "$WINE_DIALOG" "$WINE_IDC_TEXT")'"
wine_wait_stop Ths

# Alt+D: Define opens the dictionary's page for the word and stays at the stop.
xdotool key alt+d
e2e_wait_until 15 grep -qxF "https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va=Ths" "$E2E_TMP/opened" ||
    e2e_fail "Define opened no dictionary page for 'Ths': $(cat "$E2E_TMP/opened" 2>/dev/null)"
wine_wait_stop Ths
wait_focus 1018 Alt+D

# Alt+S: Skip, from wherever the focus is (the button takes it, as a click would).
xdotool key alt+s
wine_wait_stop sentense
wait_focus 1014 Alt+S
# An arrow key in the list chooses its first entry into the word field; Alt+C changes.
xdotool key shift+Tab
wait_focus 1010 Shift+Tab
xdotool key shift+Tab
wait_focus 1012 Shift+Tab
first=$(wine_probe --wait 5 --contains $'\n' items "$WINE_DIALOG" "$WINE_IDC_SUGGESTIONS" | head -1)
[ -n "$first" ] || e2e_fail "no suggestions for 'sentense'"
xdotool key Down
got=$(wine_probe --wait 5 --expect "$first" text "$WINE_DIALOG" "$WINE_IDC_WORD") ||
    e2e_fail "Down in the list put '$got' in the word field, not '$first'"
xdotool key alt+c
wine_wait_stop misteaks
text=$(wine_probe text "$WINE_DIALOG" "$WINE_IDC_TEXT")
[ "$text" = "Ths $first has misteaks in it." ] || e2e_fail "after Alt+C the text reads '$text'"

# Enter in the word field presses Change, the default button.
wait_focus 1010 Alt+C
xdotool key shift+Tab shift+Tab
wait_focus 1009 "Shift+Tab twice"
xdotool key End shift+Home
xdotool type --delay 20 mistakes
wine_probe --wait 5 --expect mistakes text "$WINE_DIALOG" "$WINE_IDC_WORD" >/dev/null || e2e_fail "the word field did not take 'mistakes'"
xdotool key Return
# The text has no misspelling left after that: the walk ends and pastes. Start again for Escape.
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "Enter did not finish the check"
wine_wait_editor_text "Ths $first has mistakes in it." 10

second="Anothr line."
wine_start_notepad "$second" escape
wine_editor_select_all
xdotool key super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear the second time"
wine_wait_stop Anothr
xdotool key Escape
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "Escape did not close the check dialog"
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish after Escape"
wine_wait_foreground "$WINE_EDITOR_TITLE" 5 || e2e_fail "Notepad is not in front after Escape"
[ "$(wine_editor_text)" = "$second" ] || e2e_fail "Escape pasted something: '$(wine_editor_text)'"

# The main window's About item (command 16, as the system menu sends it; openbox keeps
# Alt+Space for its own window menu): 16 to 31 open the About box, 32 does not.
wine_activate_main "Vorlix 4.1" >/dev/null
for command in 16 31; do
    wine_probe syscommand "Vorlix 4.1" "$command" >/dev/null || e2e_fail "no main window to send $command to"
    id=$(e2e_wait_window "^About Vorlix\$" 10) || e2e_fail "command $command did not open 'About Vorlix'"
    wine_probe --wait 5 --contains "visible" state "About Vorlix" - >/dev/null || e2e_fail "the About box is not shown"
    wine_activate "$id" "About Vorlix" || e2e_fail "the About box could not be activated"
    [ "$command" != 16 ] || wine_screenshot about-box
    # Escape and Enter both close it (it has no buttons: Cancel and OK).
    key=Escape
    [ "$command" = 16 ] || key=Return
    xdotool key "$key"
    wine_wait_no_title "About Vorlix" 5 || e2e_fail "$key did not close the About box"
done
# Posted messages come in order: had 32 opened a box, 16 would open a second one inside it,
# and one would be left after Escape closes the front one.
wine_probe syscommand "Vorlix 4.1" 32 >/dev/null
wine_probe syscommand "Vorlix 4.1" 16 >/dev/null
id=$(e2e_wait_window "^About Vorlix\$" 10) || e2e_fail "command 16 did not open 'About Vorlix'"
wine_activate "$id" "About Vorlix" || e2e_fail "the About box could not be activated"
xdotool key Escape
wine_wait_no_title "About Vorlix" 5 || e2e_fail "command 32 opened an About box as well"
wine_probe title "Vorlix 4.1" >/dev/null || e2e_fail "the main window is gone"
e2e_log "PASS"
