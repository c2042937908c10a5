#!/usr/bin/env bash
# Nothing of a check outlives the free edition: ended by a signal or by the loss of its X
# server mid-check, it takes its terminal, Aspell and the folder with the user's text with
# it; after kill -9 the terminal and Aspell still end, and the next start removes the text.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin quendra -- mousepad aspell xterm dbus-run-session

text="Ths secret text."
e2e_start_editor "$text"
# The folders of checks under the user's temporary folder, the text's and the console's.
folders() { find "$XDG_RUNTIME_DIR" -mindepth 1 -maxdepth 1 -name 'quendra-*' | sort; }
text_folders() { find "$XDG_RUNTIME_DIR" -mindepth 1 -maxdepth 1 -regex '.*/quendra-[0-9]+-[^/]*' | sort; }
none_left() { [ -z "$(folders)" ]; }
no_text_left() { [ -z "$(text_folders)" ]; }

# Starts the program and a check, and waits until Aspell asks about the first word.
start_check() {
    e2e_start_program quendra
    main=$(e2e_wait_window '^Quendra 4\.2$' 15) || e2e_fail "$1: no main window"
    e2e_activate "$E2E_EDITOR" || e2e_fail "$1: the editor could not be activated"
    e2e_editor_select_all
    xdotool key super+z
    e2e_wait_window '^Quendra - Aspell$' 20 >/dev/null || e2e_fail "$1: no terminal"
    aspell=$(e2e_wait_until 15 e2e_aspell_check_pid) || e2e_fail "$1: Aspell's check screen did not start"
    e2e_wait_until 15 e2e_waiting_for_input "$aspell" || e2e_fail "$1: Aspell does not wait for an answer"
    grep -qF "$text" "$(text_folders)/quendraTextFile.tmp" || e2e_fail "$1: the text is not where it is checked"
}
# The terminal and Aspell are gone.
all_ended() {
    e2e_wait_exit "$aspell" 10 || e2e_fail "$1: Aspell kept running"
    e2e_wait_no_window '^Quendra - Aspell' 10 || e2e_fail "$1: the terminal stayed open"
}

# kill -9: nothing of the program runs, but its terminal gets a signal when it dies.
start_check "kill -9"
kill -KILL "$E2E_PROGRAM_PID"
all_ended "kill -9"
[ -n "$(text_folders)" ] || e2e_fail "kill -9: a killed program removed its files (the test proves nothing)"
# The next start removes what the killed run left.
e2e_start_program quendra
e2e_wait_window '^Quendra 4\.2$' 15 >/dev/null || e2e_fail "no main window after kill -9"
e2e_wait_until 10 no_text_left || e2e_fail "the next start left the text of the killed run: $(text_folders)"
kill -TERM "$E2E_PROGRAM_PID"
e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "the program did not end on SIGTERM"

# SIGTERM and SIGHUP amid a check.
for signal in TERM HUP; do
    start_check "SIG$signal"
    kill "-$signal" "$E2E_PROGRAM_PID"
    e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "SIG$signal: the program kept running"
    all_ended "SIG$signal"
    e2e_wait_until 5 none_left || e2e_fail "SIG$signal: left $(folders)"
done

# The X server goes away amid a check (the display was the first thing the test started).
start_check "display lost"
kill -TERM "${E2E_PIDS[0]}"
e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "display lost: the program kept running"
e2e_wait_exit "$aspell" 10 || e2e_fail "display lost: Aspell kept running"
e2e_wait_until 5 none_left || e2e_fail "display lost: left $(folders)"
e2e_log "PASS"
