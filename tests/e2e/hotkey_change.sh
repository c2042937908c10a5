#!/usr/bin/env bash
# The main window: the system menu's About item, changing the hotkey to Control+F7 (the
# old one stops working, the new one checks), closing, and the settings file afterwards.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- mousepad import aspell dbus-run-session

original="Ths line has misteaks."
e2e_start_editor "$original"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
e2e_activate "$main" || e2e_fail "the main window could not be activated"

# The system menu is the window's context menu here, from the mouse or with Shift+F10
# (also while the hotkey field has the focus); About is the item before the last (Dictionary).
xdotool mousemove --window "$main" 4 100 click 3
e2e_wait_until 10 e2e_menu_shown Vorlix || e2e_fail "a right click did not open the window menu"
xdotool key Escape
e2e_wait_until 10 e2e_menu_gone Vorlix || e2e_fail "Escape did not close the window menu"
xdotool key shift+F10
e2e_wait_until 10 e2e_menu_shown Vorlix || e2e_fail "Shift+F10 in the hotkey field did not open the window menu"
xdotool key Up Up Return
about=$(e2e_wait_window '^About Vorlix$' 10) || e2e_fail "the About box did not open"
e2e_screenshot "$E2E_ARTIFACTS/about-box.png"
e2e_wait_active "$about" 5 || e2e_fail "the About box does not have the focus"
xdotool key Escape
e2e_wait_no_window '^About Vorlix$' 5 || e2e_fail "Escape did not close the About box"
: "$about"

# The hotkey field has the focus: Control+F7 typed there keeps F7 alone. Then Tab through
# the check boxes in their tab order (Alt, Control, Shift, WinKey): tick Control, clear
# WinKey, and press Change.
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key ctrl+F7
xdotool key --delay 60 Tab Tab space Tab Tab space Tab
e2e_screenshot "$E2E_ARTIFACTS/main-window-control-f7.png"
xdotool key space
# Once the window menu has come and gone, Change has been handled (and the hotkey
# registered anew). Control alone among Alt, Control and the Windows key: no warning box.
e2e_window_menu_roundtrip "$main" Vorlix
if xdotool search --onlyvisible --name '^Vorlix$' >/dev/null 2>&1; then e2e_fail "a warning box appeared for Control+F7"; fi

# The old hotkey does nothing now: the key reaches the editor as a plain Z.
e2e_editor_select_all
xdotool key super+z
e2e_wait_until 5 e2e_editor_modified || e2e_fail "Super+Z did not reach the editor"
[ "$(e2e_window_title "$main")" = "Vorlix 4.1" ] || e2e_fail "Super+Z still started a check"
xdotool search --name '^Spell Check$' >/dev/null 2>&1 && e2e_fail "Super+Z still opened the check dialog"

# The new one checks (the editor gets its text back first).
e2e_editor_select_all
xdotool type --delay 5 "$original"
e2e_editor_select_all
xdotool key ctrl+F7
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "Control+F7 did not open the check dialog"
e2e_activate "$dialog" || true
i=$(e2e_suggestion_index Ths This)
e2e_choose_suggestion "$i" 1
i=$(e2e_suggestion_index misteaks mistakes)
e2e_choose_suggestion "$i" 0
e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog stayed open"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the cycle did not finish"
text=$(e2e_wait_editor_text "This line has mistakes.")
[ "$text" = "This line has mistakes." ] || e2e_fail "editor holds '$text'"

# Close the window through the window manager (Alt+F4): not a first run, so no question.
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key alt+F4
e2e_wait_exit "$E2E_PROGRAM_PID" 5 || e2e_fail "the program did not end after Alt+F4"

e2e_log "settings: $(tr '\n' ' ' <"$E2E_PROG_DIR/vorlix.ini")"
[ "$(e2e_setting vorlix HotKeyRequiresControl)" = 1 ] || e2e_fail "HotKeyRequiresControl is not 1"
[ "$(e2e_setting vorlix HotKeyRequiresWinKey)" = 0 ] || e2e_fail "HotKeyRequiresWinKey is not 0"
[ "$(e2e_setting vorlix HotKeyRequiresAlt)" = 0 ] || e2e_fail "HotKeyRequiresAlt is not 0"
[ "$(e2e_setting vorlix HotKeyScanCode)" = 118 ] || e2e_fail "HotKeyScanCode is not 118 (F7)"
[ "$(e2e_setting vorlix FirstTimeRun)" = 0 ] || e2e_fail "FirstTimeRun is not 0"
e2e_log "PASS"
