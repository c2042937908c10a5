#!/usr/bin/env bash
# The full edition unpacked from its zip and started for the first time: the main window
# with the default hotkey, the first-run help, the close confirmation (OK keeps it, Cancel
# ends it), and the settings file it writes (CRLF, byte for byte). A second start with that
# file shows no help and closes at once; a start while it runs restores the running one.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack vorlix
ini="$WINE_APP_DIR/vorlix.ini"

wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"
help_text="The default hotkey is Winkey + z.

If you want to change this, select the modifiers and primary
key you want, and click the Change button.

For example, Control + F7 could be set as the spell check hotkey
by putting a check-mark next to 'Control', then clicking in the
primary key box, and pushing the F7 key on your keyboard, and
then pushing the Change button."
got=$(wine_probe --wait 15 text "First time user help." "$WINE_MSGBOX_TEXT") || e2e_fail "the first-run help did not appear"
[ "$got" = "$help_text" ] || e2e_fail "the first-run help reads '$got'"
[ "$(wine_probe text "First time user help." '#2')" = "" ] || e2e_fail "the first-run help has more than an OK button"
wine_screenshot first-run-help
wine_answer_message "First time user help." "$help_text" Return

# Defaults: WinKey alone ticked, Z in the hotkey control.
for box in "#1001 0 Alt" "#1002 0 Control" "#1003 0 Shift" "#1004 1 WinKey"; do
    read -r id want name <<<"$box"
    [ "$(wine_probe check "Vorlix 4.1" "$id")" = "$want" ] || e2e_fail "the $name box is not $want on a first run"
done
[ "$(wine_probe hotkey "Vorlix 4.1")" = 90 ] || e2e_fail "the hotkey control shows $(wine_probe hotkey "Vorlix 4.1"), not Z (90)"
main=$(wine_activate_main "Vorlix 4.1")
wine_screenshot main-window
[ ! -e "$ini" ] || e2e_fail "the settings file exists before the first orderly end"

# Closing on a first run asks; OK keeps the program.
confirm="If you quit Quendra the spell check hotkey will 
no longer function. You must leave Quendra running
if you wish to use it to spell check text in Windows.

Instead of closing Quendra, minimize it.

If you really want to quit, click Cancel."
xdotool key alt+F4
wine_answer_message "Help for first time users" "$confirm" Return
wine_wait_title "Vorlix 4.1" 5 || e2e_fail "OK in the close confirmation ended the program"
[ -n "$(wine_program_pids vorlix.exe)" ] || e2e_fail "the program is gone after OK"
wine_activate "$main" "Vorlix 4.1" || e2e_fail "the main window could not be activated again"
xdotool key alt+F4
wine_answer_message "Help for first time users" "$confirm" Escape
wine_wait_program_gone vorlix.exe 10 || e2e_fail "Cancel in the close confirmation did not end the program"
wine_expect_file "$ini" '[Quendra]\r\nHotKeyRequiresControl=0\r\nHotKeyRequiresAlt=0\r\nHotKeyRequiresShift=0\r\nHotKeyRequiresWinKey=1\r\nHotKeyScanCode=90\r\nFirstTimeRun=0\r\n'

# Second start: no help; "Advanced configuration options" opens the file in the program
# Windows associates with it (Wine's Notepad); Close ends it at once and leaves the file.
cp "$ini" "$E2E_TMP/first.ini"
wine_start_program vorlix
main=$(wine_activate_main "Vorlix 4.1")
wine_click "Vorlix 4.1" '#1008'
shown=$(wine_probe --wait 15 text "vorlix.ini - Notepad" .Edit) || e2e_fail "Advanced configuration options opened no editor: $(wine_probe windows | tr '\n' ';')"
[ "$shown" = "$(cat "$ini")" ] || e2e_fail "the editor shows '$shown', not the settings file"
editor=$(e2e_wait_window '^vorlix\.ini - Notepad$' 5) || e2e_fail "the settings file's editor is not on the display"
wine_activate "$editor" "vorlix.ini - Notepad" || e2e_fail "the settings file's editor could not be activated"
xdotool key alt+F4
wine_wait_no_title "vorlix.ini - Notepad" 10 || e2e_fail "the settings file's editor did not close"
main=$(wine_activate_main "Vorlix 4.1")
xdotool key alt+F4
for i in $(seq 1 200); do
    windows=$(wine_probe windows)
    grep -qE ' (First time user help\.|Help for first time users)$' <<<"$windows" && e2e_fail "a first-run box on the second start: $windows"
    [ -z "$(wine_program_pids vorlix.exe)" ] && break
    sleep 0.05
done
[ -z "$(wine_program_pids vorlix.exe)" ] || e2e_fail "Close did not end the second run"
cmp -s "$ini" "$E2E_TMP/first.ini" || e2e_fail "the second run changed the settings file"

# A start while it runs (minimized) restores the running one and ends.
wine_start_program vorlix
main=$(wine_activate_main "Vorlix 4.1")
first_pid=$(wine_program_pids vorlix.exe)
xdotool windowminimize "$main"
wine_probe --wait 5 --contains iconic state "Vorlix 4.1" - >/dev/null || e2e_fail "the main window was not minimized"
wine_start_program vorlix
wine_probe --wait 15 --contains normal state "Vorlix 4.1" - >/dev/null || e2e_fail "the second start did not restore the first one's window"
wine_wait_foreground "Vorlix 4.1" 5 || e2e_fail "the restored window is not in front"
for i in $(seq 1 200); do [ "$(wine_program_pids vorlix.exe)" = "$first_pid" ] && break; sleep 0.05; done
[ "$(wine_program_pids vorlix.exe)" = "$first_pid" ] || e2e_fail "the second start kept running: $(wine_program_pids vorlix.exe)"
[ "$(wine_probe windows | grep -c ' Vorlix 4\.1$')" = 1 ] || e2e_fail "more than one main window"
wine_screenshot restored
e2e_log "PASS"
