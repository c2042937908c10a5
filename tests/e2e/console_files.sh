#!/usr/bin/env bash
# The free edition's console keeps its helper files in a private folder of its own: links
# planted at the names they once had in the shared temporary folder redirect nothing. When
# Aspell fails, its terminal stays open until the user presses Enter, and the error
# message follows.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin quendra -- mousepad import aspell xterm dbus-run-session

# A temporary folder shared with other users, as /tmp is.
shared="$E2E_TMP/shared-tmp"
mkdir -p "$shared"
chmod 1777 "$shared"
victim="$E2E_TMP/victim.txt"
printf 'precious\n' >"$victim"

clean="This sentence has no misspellings."
e2e_start_editor "$clean"
e2e_start_program quendra XDG_RUNTIME_DIR= TMPDIR="$shared"
main=$(e2e_wait_window '^Quendra 4\.2$' 15) || e2e_fail "no main window"
# What another user could plant once the program's process id is known.
for n in 1 2 3; do
    for suffix in pid status status.tmp; do
        ln -s "$victim" "$shared/quendra-console-$E2E_PROGRAM_PID-$n.$suffix"
    done
done

e2e_editor_select_all
xdotool key super+z
e2e_wait_title "$main" "Checking Finished" 20 || e2e_fail "the check did not finish"
[ "$(cat "$victim")" = "precious" ] || e2e_fail "a planted link redirected a write: the victim holds '$(cat "$victim")'"
text=$(e2e_wait_editor_text "$clean")
[ "$text" = "$clean" ] || e2e_fail "the editor holds '$text'"
left=$(find "$shared" -mindepth 1 -name 'quendra-console-*' ! -type l | head -1)
[ -z "$left" ] || e2e_fail "the console left $left behind"

# Aspell fails (no dictionary for the language): its words stay readable until Enter.
printf 'AspellOptions=--lang=zz -H\n' >>"$E2E_PROG_DIR/quendra.ini"
e2e_wait_title "$main" "Quendra 4.2" 10 || e2e_fail "the title did not come back"
e2e_editor_select_all
xdotool key super+z
term=$(e2e_wait_window '^Quendra - Aspell - press Enter to close$' 20) ||
    e2e_fail "the terminal did not wait after Aspell failed"
# The program waits for the terminal: no message yet.
if xdotool search --onlyvisible --name '^Quendra$' >/dev/null 2>&1; then e2e_fail "the message came before Enter"; fi
folder=$(find "$shared" -mindepth 1 -maxdepth 1 -type d -name 'quendra-console-*' | head -1)
[ -n "$folder" ] || e2e_fail "no private console folder while the command runs"
[ "$(stat -c %a "$folder")" = 700 ] || e2e_fail "the console folder has mode $(stat -c %a "$folder")"
[ "$(stat -c %a "$folder/pid")" = 600 ] || e2e_fail "the pid file has mode $(stat -c %a "$folder/pid")"
e2e_screenshot "$E2E_ARTIFACTS/aspell-failed.png"
e2e_activate "$term" || true
xdotool key Return
box=$(e2e_wait_window '^Quendra$' 15) || e2e_fail "no error message after Enter"
e2e_wait_no_window '^Quendra - Aspell' 10 || e2e_fail "the terminal stayed open after Enter"
e2e_activate "$box" || true
xdotool key Return
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the cycle did not finish after the error"
[ "$(cat "$victim")" = "precious" ] || e2e_fail "the victim changed"
e2e_log "PASS"
