#!/usr/bin/env bash
# The free edition with other terminal emulators as x-terminal-emulator: each must show the
# titled window with Aspell's check screen in it (zutty gave a shell when handed xterm's -T),
# and the corrected text comes back. One whole check each; E2E_TERMINALS names others to try
# (xterm xfce4-terminal gnome-terminal konsole).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin quendra -- mousepad import aspell zutty lxterminal dbus-run-session

# x-terminal-emulator as Debian's alternative makes it: a link to the terminal's program.
shim="$E2E_TMP/alternative"
mkdir -p "$shim"
original="Ths line."
expected="This line."
terminals=${E2E_TERMINALS:-zutty lxterminal}
# shellcheck disable=SC2086
e2e_require $terminals
# gnome-terminal's window comes from a server the session bus starts, with the bus's
# surroundings: run the test under dbus-run-session for it.
if [[ "$terminals" == *gnome-terminal* ]]; then
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || e2e_fail "gnome-terminal needs a session bus (dbus-run-session)"
    dbus-update-activation-environment DISPLAY HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME LANG LC_ALL
fi
e2e_start_editor "$original"
for terminal in $terminals; do
    ln -sfn "$(command -v "$terminal")" "$shim/x-terminal-emulator"
    e2e_start_program quendra PATH="$shim:$PATH"
    main=$(e2e_wait_window '^Quendra 4\.2$' 15) || e2e_fail "$terminal: no main window"
    e2e_activate "$E2E_EDITOR" || e2e_fail "$terminal: the editor could not be activated"
    e2e_editor_select_all
    xdotool key super+z
    term=$(e2e_wait_window '^Quendra - Aspell$' 20) || e2e_fail "$terminal: no terminal titled 'Quendra - Aspell'"
    e2e_activate "$term" || true
    E2E_ASPELL_PID=""
    i=$(e2e_suggestion_index Ths This)
    e2e_aspell_answer "$((i + 1))"
    e2e_wait_title "$main" "Checking Finished" 20 || e2e_fail "$terminal: the cycle did not finish"
    text=$(e2e_wait_editor_text "$expected")
    [ "$text" = "$expected" ] || e2e_fail "$terminal: the editor holds '$text', expected '$expected'"
    # The next terminal starts from the same text.
    e2e_activate "$E2E_EDITOR" || true
    xdotool key ctrl+z
    e2e_wait_until 10 eval '[ "$(e2e_editor_text)" = "$original" ]' || e2e_fail "$terminal: undo in the editor failed"
    kill -TERM "$E2E_PROGRAM_PID"
    e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "$terminal: the program did not end"
    e2e_log "$terminal: checked"
done
e2e_log "PASS"
