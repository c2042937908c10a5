#!/usr/bin/env bash
# A press that copies nothing (no selection) leaves the clipboard as it was: while the
# press waits for its copy and after the program has ended, another program stays its
# owner with every format it offered, and a corrected text the program itself left there
# stays served. At exit
# the program hands what it serves to the clipboard manager; with one that never answers
# it ends after a bounded wait, without one at once.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tool=${E2E_CLIP_TOOL:?E2E_CLIP_TOOL is not set}
e2e_begin vorlix -- mousepad import aspell dbus-run-session

# Waits until the clipboard's data for a target equals the text.
wait_clipboard() {
    local target=$1 want=$2 timeout=${3:-10} i got=""
    for i in $(seq 1 $((timeout * 20))); do
        got=$("$tool" read "$target" 2>/dev/null) || got="<none>"
        [ "$got" = "$want" ] && return 0
        sleep 0.05
    done
    e2e_log "the clipboard's $target holds '$got', not '$want'"
    return 1
}
# The clipboard's data for a target now.
clipboard_is() {
    local got
    got=$("$tool" read "$1" 2>/dev/null) || got="<none>"
    [ "$got" = "$2" ] || e2e_log "the clipboard's $1 holds '$got', not '$2'"
    [ "$got" = "$2" ]
}
wait_exit() {
    local pid=$1 i
    for i in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    return 1
}

clean="This sentence has no misspellings."
e2e_start_editor "$clean"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"

# Another program's copy, with a plain and a rich text target.
printf 'kept plain text' >"$E2E_TMP/plain.txt"
printf '<b>kept</b> rich text' >"$E2E_TMP/rich.html"
e2e_spawn "$tool" own --serve UTF8_STRING="$E2E_TMP/plain.txt" --serve text/html="$E2E_TMP/rich.html"
wait_clipboard UTF8_STRING "kept plain text" || e2e_fail "the test owner does not serve its text"
before=$("$tool" owner)

# Nothing selected: Control+C copies nothing. The press leaves the clipboard alone: the
# same owner serves both targets while the press waits.
e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
xdotool key --clearmodifiers ctrl+End
xdotool key super+z
e2e_wait_title "$main" "Checking Spelling" 10 || e2e_fail "the press did not wait for a copy"
[ "$("$tool" owner)" = "$before" ] || e2e_fail "the press took the clipboard from its owner"
clipboard_is UTF8_STRING "kept plain text" || e2e_fail "the plain text is gone while the press waits"
clipboard_is text/html "<b>kept</b> rich text" || e2e_fail "the rich text is gone while the press waits"

# A real editor pastes it meanwhile.
e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
xdotool key --clearmodifiers ctrl+v
for i in $(seq 1 100); do
    [ "$(e2e_window_title "$E2E_EDITOR" | cut -c1)" = "*" ] && break
    sleep 0.05
done
text=$(e2e_editor_text)
[ "$text" = "${clean}kept plain text" ] || e2e_fail "the editor pasted '$text'"

# The program ends while the press waits, with no clipboard manager: the clipboard is still
# the other program's, every format of it.
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key Escape
wait_exit "$E2E_PROGRAM_PID" || e2e_fail "the program did not end while a press waited"
[ "$("$tool" owner)" = "$before" ] || e2e_fail "the clipboard changed hands when the program ended"
clipboard_is UTF8_STRING "kept plain text" || e2e_fail "the plain text is gone after the program ended"
clipboard_is text/html "<b>kept</b> rich text" || e2e_fail "the rich text is gone after the program ended"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window at the second start"

# The program's own text: a checked clean sentence stays on the clipboard through a press
# that copies nothing, and after its wait has ended. (This press comes while the first
# one still waits: a press replaces the one before.)
e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$clean"
e2e_editor_select_all
xdotool key super+z
e2e_wait_title "$main" "Checking Finished" 15 || e2e_fail "the check did not finish"
wait_clipboard UTF8_STRING "$clean" || e2e_fail "the corrected text is not on the clipboard"
e2e_wait_title "$main" "Vorlix 4.1" 10 || e2e_fail "the title did not come back"
e2e_activate "$E2E_EDITOR" || e2e_fail "mousepad could not be activated"
xdotool key --clearmodifiers ctrl+End
xdotool key super+z
e2e_wait_title "$main" "Checking Spelling" 10 || e2e_fail "the second press did not wait for a copy"
clipboard_is UTF8_STRING "$clean" || e2e_fail "the corrected text is gone while the press waits"
e2e_wait_title "$main" "Vorlix 4.1" 60 || e2e_fail "the second press's wait did not end"
clipboard_is UTF8_STRING "$clean" || e2e_fail "the corrected text is gone after the wait"
clipboard_is STRING "$clean" || e2e_fail "the corrected text's STRING target is gone after the wait"

# Exit with a clipboard manager running: it takes the text over.
saved="$E2E_TMP/manager-saved.txt"
e2e_spawn "$tool" manager --saved "$saved" --ready "$E2E_TMP/manager-ready"
e2e_wait_file "$E2E_TMP/manager-ready" 10 || e2e_fail "the test clipboard manager did not start"
manager_pid=$E2E_LAST_PID
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key Escape
wait_exit "$E2E_PROGRAM_PID" || e2e_fail "the program did not end"
[ -f "$saved" ] || e2e_fail "the clipboard manager was not handed the text"
[ "$(cat "$saved")" = "$clean" ] || e2e_fail "the clipboard manager was handed '$(cat "$saved")'"
wait_clipboard UTF8_STRING "$clean" 5 || e2e_fail "the clipboard lost the text at exit"

# A manager that never answers: the program still ends, after its bounded wait.
kill "$manager_pid"
e2e_spawn "$tool" own --selection CLIPBOARD_MANAGER --silent --ready "$E2E_TMP/silent-manager"
e2e_wait_file "$E2E_TMP/silent-manager" 10 || e2e_fail "the silent manager did not start"
silent_pid=$E2E_LAST_PID
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window with the silent manager"
e2e_editor_select_all
xdotool key super+z
e2e_wait_title "$main" "Checking Finished" 15 || e2e_fail "the check with the silent manager did not finish"
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key Escape
wait_exit "$E2E_PROGRAM_PID" || e2e_fail "the program waits for a silent clipboard manager"
kill "$silent_pid"

# Without a manager the program ends at once and the clipboard is simply gone with it.
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window at the third start"
e2e_editor_select_all
xdotool key super+z
e2e_wait_title "$main" "Checking Finished" 15 || e2e_fail "the third start's check did not finish"
e2e_activate "$main" || e2e_fail "the main window could not be activated"
start=$(date +%s%N)
xdotool key Escape
wait_exit "$E2E_PROGRAM_PID" || e2e_fail "the program did not end without a manager"
e2e_log "ended $(( ($(date +%s%N) - start) / 1000000 )) ms after Escape without a manager"
e2e_log "PASS"
