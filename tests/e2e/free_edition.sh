#!/usr/bin/env bash
# The free edition: the hotkey opens Aspell's check screen in a terminal emulator, the user
# answers there (keys typed into it), and the corrected text is pasted into the editor once
# the user has let go of every key.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin quendra -- mousepad import aspell xterm dbus-run-session

original="Ths line has misteaks."
expected="This line has misteaks."
trace="$E2E_TMP/quendra-trace.log"
no_text_file_left() { [ -z "$(find "$XDG_RUNTIME_DIR" -name 'quendraTextFile*' 2>/dev/null | head -1)" ]; }
e2e_start_editor "$original"
timing="$E2E_TMP/quendra-timing.log"
e2e_start_program quendra env VORLIX_TIMING="$timing"
main=$(e2e_wait_window '^Quendra 4\.2$' 15) || e2e_fail "no main window titled 'Quendra 4.2'"
e2e_screenshot "$E2E_ARTIFACTS/main-window.png"

e2e_editor_select_all
xdotool key super+z
term=$(e2e_wait_window '^Quendra - Aspell$' 15) || e2e_fail "no terminal with Aspell appeared"
e2e_wait_title "$main" "Checking Spelling" 5 || e2e_fail "the title does not say the check runs"
e2e_activate "$term" || true
E2E_ASPELL_PID=$(e2e_wait_until 15 e2e_aspell_check_pid) || e2e_fail "Aspell's check screen did not start"
e2e_wait_until 15 e2e_waiting_for_input "$E2E_ASPELL_PID" || e2e_fail "Aspell does not wait for an answer"
e2e_screenshot "$E2E_ARTIFACTS/aspell-terminal.png"
# Aspell numbers its suggestions from 1 in its own order.
i=$(e2e_suggestion_index Ths This)
e2e_aspell_answer "$((i + 1))"
# The last answer, I (ignore all), typed with Shift that the user then goes on holding: the
# paste waits until it is let go (Control+Shift+V would paste nothing).
e2e_wait_until 15 e2e_waiting_for_input "$E2E_ASPELL_PID" || e2e_fail "Aspell does not wait for the last answer"
xdotool keydown shift key i
e2e_wait_no_window '^Quendra - Aspell$' 15 || e2e_fail "the terminal stayed open"
# The checker has read the text back and cleaned up: the paste would follow at once.
e2e_wait_until 10 no_text_file_left || e2e_fail "the checker left its text file"
pasted=0
grep -qF "pasting fixed back" "$trace" && pasted=1
xdotool keyup shift
[ "$pasted" = 0 ] || e2e_fail "the paste did not wait for Shift to be let go"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the cycle did not finish"
text=$(e2e_wait_editor_text "$expected")
[ "$text" = "$expected" ] || e2e_fail "editor holds '$text', expected '$expected'"

# The free edition's fixed diagnostic lines, in the order of the cycle.
for line in "Starting Ortavo" "Hotkey push detected" "Calling spellCheckClipboard" "pasting fixed back"; do
    grep -qF "$line" "$trace" || e2e_fail "trace lacks '$line': $(tr -c '[:print:]\n' '.' <"$trace")"
done
# No temporary file is left behind.
leftover=$(find "$XDG_RUNTIME_DIR" -name 'quendraTextFile*' 2>/dev/null | head -1)
[ -z "$leftover" ] || e2e_fail "the checker left $leftover"

# A second check starts with the main window minimized by the first: the terminal keeps the
# keyboard, and the main window is not restored over it while Aspell runs.
e2e_editor_select_all
xdotool key super+z
term=$(e2e_wait_window '^Quendra - Aspell$' 15) || e2e_fail "no terminal for the second check"
E2E_ASPELL_PID=$(e2e_wait_until 15 e2e_aspell_check_pid) || e2e_fail "Aspell's second check screen did not start"
e2e_wait_until 15 e2e_waiting_for_input "$E2E_ASPELL_PID" || e2e_fail "Aspell does not wait for an answer"
e2e_wait_active "$term" 5 || e2e_fail "the terminal of the second check does not have the keyboard"
xdotool key x
e2e_wait_no_window '^Quendra - Aspell$' 15 || e2e_fail "the second terminal stayed open"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the second cycle did not finish"
# What the program asked to the front while its terminal ran (its own marks).
during=$(awk '$2 == "console-spawn" { n++ } n == 2 && $2 == "activate-request" { print } $2 == "console-ended" && n == 2 { exit }' "$timing")
[ -z "$during" ] || e2e_fail "a window was activated while the terminal ran: $during"
e2e_log "PASS"
