#!/usr/bin/env bash
# Both editions side by side compete for Windows+Z: the second to start says it is taken.
# The full edition changes to a bare F8 (the general-hotkey warning), then to Control+F7;
# Windows+Z is then free for the free edition, each hotkey starts its own program's check,
# and the settings file keeps the new hotkey (CRLF, byte for byte).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
vorlix_dir=$WINE_APP_DIR
wine_write_settings vorlix 0
wine_unpack quendra
quendra_dir=$WINE_APP_DIR
wine_write_settings quendra 0

WINE_APP_DIR=$vorlix_dir wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"
WINE_APP_DIR=$quendra_dir wine_start_program quendra
wine_answer_message Quendra "Could not register hotkey (already in use?)." Return
wine_wait_title "Quendra 4.2" 10 || e2e_fail "the free edition did not open after the message"

# A bare key: the warning, and the change goes on.
main=$(wine_activate_main "Vorlix 4.1")
wine_click "Vorlix 4.1" '#1004' # WinKey off
wine_probe --wait 5 --expect 0 check "Vorlix 4.1" '#1004' >/dev/null || e2e_fail "WinKey did not untick"
wine_click "Vorlix 4.1" .msctls_hotkey32
xdotool key F8
wine_probe --wait 5 --expect 119 hotkey "Vorlix 4.1" >/dev/null || e2e_fail "the hotkey control shows $(wine_probe hotkey "Vorlix 4.1"), not F8"
wine_click "Vorlix 4.1" '#1006'
wine_answer_message Vorlix "WARNING: your hotkey is very general
other programs may want to use that key
combination. Nonetheless I will allow it. " Return

# Control+F7; a modifier typed into the hotkey control is dropped (only Control's box counts).
wine_activate "$main" "Vorlix 4.1" || e2e_fail "the main window could not be activated"
wine_click "Vorlix 4.1" '#1002' # Control on
wine_probe --wait 5 --expect 1 check "Vorlix 4.1" '#1002' >/dev/null || e2e_fail "Control did not tick"
wine_click "Vorlix 4.1" .msctls_hotkey32
xdotool key ctrl+F7
wine_probe --wait 5 --expect 118 hotkey "Vorlix 4.1" >/dev/null || e2e_fail "the hotkey control shows $(wine_probe hotkey "Vorlix 4.1"), not F7 alone"
wine_click "Vorlix 4.1" '#1006'
wine_screenshot main-window-control-f7

# Windows+Z is free now: the free edition takes it (its Change registers it anew, silently).
wine_activate_main "Quendra 4.2" >/dev/null
wine_click "Quendra 4.2" '#1006'

wine_start_notepad "Ths is checked." hotkeys
wine_editor_select_all
xdotool key super+z
console=$(e2e_wait_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 20) || e2e_fail "Windows+Z did not start the free edition's check"
wine_wait_aspell_word Ths >/dev/null || e2e_fail "Aspell's screen does not show 'Ths'"
! wine_probe windows | grep -q ' Quendra$' || e2e_fail "the free edition's Change could not register Windows+Z"
[ -z "$(xdotool search --onlyvisible --name "^$WINE_DIALOG\$" 2>/dev/null)" ] || e2e_fail "Windows+Z also started the full edition"
wine_activate "$console" "$WINE_CONSOLE_TITLE" || e2e_fail "the console could not be activated"
xdotool key x # Aspell: save and exit
e2e_wait_no_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 15 || e2e_fail "the console stayed open"
wine_wait_title "Checking Finished" 10 || e2e_fail "the free edition's cycle did not finish"

wine_editor_select_all
xdotool key ctrl+F7
wine_wait_check_dialog || e2e_fail "Control+F7 did not start the full edition's check"
wine_wait_stop Ths
wine_pick_suggestion This
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "the dialog stayed open"
wine_wait_editor_text "This is checked." 10

# An orderly end saves the new hotkey; the free edition's file is untouched.
wine_probe --wait 10 --expect "Vorlix 4.1" title "Vorlix 4.1" >/dev/null || e2e_fail "the title did not come back"
xdotool windowactivate "$main" >/dev/null 2>&1 || true
wine_wait_foreground "Vorlix 4.1" 5 || e2e_fail "the main window could not be activated to close it"
wine_close_main "Vorlix 4.1"
WINE_APP_DIR=$vorlix_dir
wine_wait_program_gone vorlix.exe 10 || e2e_fail "the full edition did not end"
wine_expect_file "$vorlix_dir/vorlix.ini" '[Quendra]\r\nHotKeyRequiresControl=1\r\nHotKeyRequiresAlt=0\r\nHotKeyRequiresShift=0\r\nHotKeyRequiresWinKey=0\r\nHotKeyScanCode=118\r\nFirstTimeRun=0\r\n'
e2e_log "PASS"
