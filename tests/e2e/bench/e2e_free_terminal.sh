#!/usr/bin/env bash
# Benchmark: the free edition's terminal. In every round, in turn (order alternating):
#   bare      the same terminal the program would open, started with Aspell's check on a
#             file holding the same text (`aspell -H check FILE`, -H as the default
#             AspellOptions): spawn -> the terminal settled
#   quendra   the hotkey typed over the selected text in mousepad -> the terminal settled
# Settled: the terminal's window (titled as the program titles it) mapped and its last
# drawing (XDamage) before it draws nothing for a while, that is Aspell's prompt on screen;
# both by X events in one running process (bench/terminal_watch.cpp). Then Aspell is ended
# with x and, for quendra, the paste awaited. Medians over the rounds; the program's own
# mark of spawning the terminal splits its time. The closing line reads
#   ratio free_terminal <value> limit 1.50 <ok|over>
#   E2E_BIN=build/platform/gtk E2E_BUILD=build bash tests/e2e/bench/e2e_free_terminal.sh [rounds]
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
rounds=${1:-10}
quiet_ms=300
e2e_begin quendra -- mousepad aspell xterm dbus-run-session
watch=$(realpath -m "${E2E_BUILD:-$E2E_BIN/../..}/bench/terminal_watch")
[ -x "$watch" ] || e2e_fail "$watch is not built"
title='Quendra - Aspell'
# The terminal the program picks (gtk_terminal.cpp): x-terminal-emulator, else xterm.
terminal=$(command -v x-terminal-emulator || command -v xterm)
terminal=$(realpath "$terminal")
e2e_log "terminal: $terminal"

text="Ths line has misteaks."
bare_file="$E2E_TMP/bare.txt"
timing="$E2E_TMP/timing.log"
results="$E2E_TMP/results"
: >"$results"
e2e_start_editor "$text"
e2e_start_program quendra env VORLIX_TIMING="$timing"
main=$(e2e_wait_window '^Quendra 4\.2$' 15) || e2e_fail "no main window titled 'Quendra 4.2'"
# The program's own work after its start (Aspell asked for its dictionaries) is over
# before the first round.
e2e_wait_idle "$E2E_PROGRAM_PID" 15 || e2e_fail "the program did not come to rest after its start"


# Ends Aspell's check screen in terminal window $1 with x (exit, the file saved).
end_check() {
    e2e_activate "$1" || e2e_fail "the terminal could not be activated"
    xdotool key x
    e2e_wait_no_window "^$title\$" 15 || e2e_fail "the terminal stayed open"
}
one_bare() {
    local out
    printf '%s\n' "$text" >"$bare_file"
    out=$("$watch" "$title" "$quiet_ms" run "$terminal" -T "$title" -e /usr/bin/aspell -H check "$bare_file") ||
        e2e_fail "the bare terminal did not settle"
    read -r w mapped settled start <<<"$out"
    echo "bare $mapped $settled" >>"$results"
    end_check "$w"
}
one_quendra() {
    local out spawn
    e2e_editor_select_all
    out=$("$watch" "$title" "$quiet_ms" key super+z) || e2e_fail "the program's terminal did not settle"
    read -r w mapped settled start <<<"$out"
    spawn=$(awk -v t="$start" '$1 >= t && $2 == "console-spawn" { print $1 - t; exit }' "$timing")
    echo "quendra $mapped $settled ${spawn:-}" >>"$results"
    end_check "$w"
    e2e_wait_title "$main" "Checking Finished" 15 || e2e_fail "the cycle did not finish"
}

for round in $(seq 1 "$rounds"); do
    if [ $((round % 2)) = 1 ]; then
        one_bare
        one_quendra
    else
        one_quendra
        one_bare
    fi
done

awk -v rounds="$rounds" '
function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
$1 == "bare" { nb++; bm[nb] = $2 / 1000; bs[nb] = $3 / 1000 }
$1 == "quendra" { nq++; qm[nq] = $2 / 1000; qs[nq] = $3 / 1000; if ($4 != "") { ns++; sp[ns] = $4 / 1000 } }
END {
    b = median(bs, nb); q = median(qs, nq)
    printf "medians over %d rounds: bare terminal mapped %.1f ms, settled %.1f ms\n", rounds, median(bm, nb), b
    printf "quendra: hotkey to terminal mapped %.1f ms, settled %.1f ms\n", median(qm, nq), q
    if (ns) printf "quendra: hotkey to spawning the terminal %.1f ms, the terminal from there %.1f ms\n", median(sp, ns), q - median(sp, ns)
    r = q / b
    printf "ratio free_terminal %.2f limit 1.50 %s\n", r, r <= 1.5 ? "ok" : "over"
}' "$results"
