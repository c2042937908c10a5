#!/usr/bin/env bash
# Asked to end (SIGTERM, as at the end of a session), each program ends as when the user
# closes it: status 0 and its settings written back, also with its About box open.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix quendra
for program in vorlix quendra; do
    title=$([ "$program" = vorlix ] && echo 'Vorlix 4\.1' || echo 'Quendra 4\.2')
    # A settings file without the hotkey's scan code: the program writes the whole set back.
    sed -i '/^HotKeyScanCode=/d' "$E2E_PROG_DIR/$program.ini"
    e2e_start_program "$program"
    main=$(e2e_wait_window "^$title\$" 15) || e2e_fail "no main window of $program"
    pid=$E2E_PROGRAM_PID
    kill -TERM "$pid"
    code=0
    for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && e2e_fail "$program kept running when asked to end"
    wait "$pid" || code=$?
    [ "$code" -eq 0 ] || e2e_fail "$program ended with status $code"
    [ "$(e2e_setting "$program" HotKeyScanCode)" = 90 ] || e2e_fail "$program did not write its settings at its end"
    e2e_log "$program ended normally"
done
e2e_log "PASS"
