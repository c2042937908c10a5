#!/usr/bin/env bash
# The compositor goes away while the program waits for a press: the program ends at once in
# order, says why on standard error, and leaves no trigger socket behind; GDK's own way (an
# abort on the lost connection) would dump core and leave the socket for the next start.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin vorlix

socket="$XDG_RUNTIME_DIR/vorlix-$WAYLAND_DISPLAY.sock"
wl_start_program vorlix 2>"$E2E_TMP/vorlix.err"
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "the main window did not open"
[ -S "$socket" ] || e2e_fail "no trigger socket at $socket"

wl_as swaymsg exit >/dev/null 2>&1 || true
e2e_wait_until 15 e2e_not_running "$E2E_PROGRAM_PID" || e2e_fail "the program did not end with the compositor"
code=0
wait "$E2E_PROGRAM_PID" 2>/dev/null || code=$?
e2e_log "exit status $code; standard error: $(cat "$E2E_TMP/vorlix.err")"
[ "$code" -lt 128 ] || e2e_fail "the program was killed by a signal (status $code)"
grep -q "the Wayland compositor went away" "$E2E_TMP/vorlix.err" || e2e_fail "no message says why the program ended"
[ -e "$socket" ] && e2e_fail "the trigger socket was left behind"

# A trigger command afterwards says there is no running instance, at once.
out=$(env "$E2E_PROG_DIR/vorlix" --check 2>&1) && e2e_fail "vorlix --check succeeded with no instance"
printf '%s\n' "$out" | grep -q "no running vorlix" || e2e_fail "vorlix --check said: $out"

e2e_log "PASS"
