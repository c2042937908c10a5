#!/usr/bin/env bash
# The compositor goes away in the middle of a check: while the program waits for the copy,
# while its check dialog is open, and while the free edition's Aspell runs in a terminal.
# Each time the program ends in order (one line on standard error, status 1, not a signal),
# removes its trigger socket and every file of the check, and has pasted nothing: the
# document is as the user left it. The clipboard and the editor's window went with the
# compositor; nothing of the program's is left to serve or to paste a half-checked text.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin vorlix quendra -- gedit aspell foot

# What of a program's own is left in the runtime folder (its socket, a check's folders).
# (Not with find: a portal's document mount there cannot be looked into by root.)
wl_left_behind() {
    local f
    for f in "$XDG_RUNTIME_DIR"/vorlix* "$XDG_RUNTIME_DIR"/quendra*; do
        if [ -e "$f" ] || [ -L "$f" ]; then echo "$f"; fi
    done
    return 0
}
# This test's programs, Aspell and terminals still running (a keeper is a program too).
wl_left_running() {
    local p
    for p in $(pgrep -x vorlix) $(pgrep -x quendra) $(pgrep -x aspell) $(pgrep -x foot); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "HOME=$HOME" && echo "$p $(cat "/proc/$p/comm" 2>/dev/null)"
    done
    return 0
}

# Ends sway under the running program and checks how the program ended.
wl_end_compositor_under() {
    local program=$1 case=$2 code=0 err="$E2E_TMP/$1.err"
    wl_as swaymsg exit >/dev/null 2>&1 || true
    e2e_wait_until 15 e2e_not_running "$E2E_PROGRAM_PID" || e2e_fail "$case: $program did not end with the compositor"
    wait "$E2E_PROGRAM_PID" 2>/dev/null || code=$?
    # Its end is judged here, not again by the cleanup.
    E2E_PROGRAM_PID=""
    e2e_wait_exit "$WL_SWAY_PID" 15 || e2e_fail "$case: sway did not end"
    e2e_log "$case: exit status $code; standard error: $(cat "$err")"
    [ "$code" = 1 ] || e2e_fail "$case: $program ended with status $code, not 1"
    # The terminal (foot) writes its own lines to the standard error it inherits.
    own=$(grep -Ev '^(info|warn| err): ' "$err" || true)
    [ "$(printf '%s\n' "$own" | grep -c .)" = 1 ] || e2e_fail "$case: standard error holds more than the one line: $own"
    grep -q "the Wayland compositor went away" "$err" || e2e_fail "$case: no line says why $program ended"
    e2e_wait_until 10 test -z "$(wl_left_running)" || e2e_fail "$case: left running: $(wl_left_running)"
    left=$(wl_left_behind)
    [ -z "$left" ] || e2e_fail "$case: left on disk: $left"
    [ "$(cat "$E2E_FILE")" = "$3" ] || e2e_fail "$case: the document changed: '$(cat "$E2E_FILE")'"
}

# Waiting for a copy that does not come (nothing selected): the title says the check runs.
text="Ths text stays as it was."
wl_start_editor "$text"
wl_start_program vorlix 2>"$E2E_TMP/vorlix.err"
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "the main window did not open"
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
wl_keys Control_L+End
e2e_wait_until 10 wl_primary_is "" || e2e_fail "gedit still has a selection"
wl_keys Super_L+z
wl_wait_window "Checking Spelling" 10 || e2e_fail "the press did not wait for a copy"
wl_end_compositor_under vorlix "waiting for the copy" "$text"

# The check dialog open after one word was changed.
wl_start_sway
text="Ths sentense is checked halfway."
wl_start_editor "$text"
wl_start_program vorlix 2>"$E2E_TMP/vorlix.err"
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "the main window did not open"
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
wl_editor_select_all "$text"
wl_keys Super_L+z
wl_wait_focused "Spell Check" 15 || e2e_fail "the check dialog did not get the focus"
i=$(e2e_suggestion_index Ths This)
wl_choose_suggestion "$i" 1
e2e_wait_until 10 wl_focused_is "Spell Check" || e2e_fail "the check dialog closed after the first word"
wl_end_compositor_under vorlix "dialog open" "$text"

# The free edition: Aspell waits for an answer in a native terminal.
wl_start_sway
text="Ths line waits in Aspell."
wl_start_editor "$text"
wl_start_program quendra 2>"$E2E_TMP/quendra.err"
wl_wait_window "Quendra 4.2" 20 || e2e_fail "no main window titled 'Quendra 4.2'"
wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
wl_editor_select_all "$text"
wl_keys Super_L+z
wl_wait_window "Quendra - Aspell" 15 || e2e_fail "no terminal with Aspell appeared"
aspell_pid=$(e2e_wait_until 15 e2e_aspell_check_pid) || e2e_fail "Aspell's check screen did not start"
e2e_wait_until 15 e2e_waiting_for_input "$aspell_pid" || e2e_fail "Aspell does not wait for an answer"
[[ "$(wl_left_behind)" == *quendra-* ]] || e2e_fail "the free edition's check files are not where the test looks"
[[ "$(wl_left_running)" == *" aspell"* ]] || e2e_fail "the test does not see Aspell running"
wl_end_compositor_under quendra "Aspell in a terminal" "$text"
e2e_log "PASS"
