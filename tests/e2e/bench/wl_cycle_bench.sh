#!/usr/bin/env bash
# Benchmark: the full edition's whole cycle on headless sway into native gedit, at 10 KB and
# 1 MB of text without misspellings, against a floor measured in the same session:
#   floor    tests/e2e/tools/wl_floor, a running process that does the desktop's part of a
#            check by the same protocol events the program waits for: Control+C in gedit,
#            data-control's new selection, the text read, the selection owned, Control+V,
#            until gedit has read all of it
#   program  the hotkey typed by the same process -> the program has served gedit's paste
#            (its "clipboard-served" timing mark), Aspell's check of the text included
# Sizes interleave with the rounds; medians over the rounds. The closing lines read
#   ratio <name> <value> limit 1.5 <ok|over>
#   E2E_BIN=build/platform/gtk E2E_KEY_TOOL=build/tests/e2e/wl_key_tool \
#     bash tests/e2e/bench/wl_cycle_bench.sh [rounds]
set -euo pipefail
source "$(dirname "$0")/../wayland/lib.sh"
rounds=${1:-5}
floor_tool=$(realpath -m "$(dirname "$E2E_KEY_TOOL")/wl_floor")
[ -x "$floor_tool" ] || e2e_fail "$floor_tool is not built"
wl_begin vorlix -- gedit aspell
cp "$floor_tool" "$E2E_TMP/bin/wl_floor"

# Prose of correctly spelled words in lines of about 70 bytes: text <bytes>
text() {
    awk -v size="$1" 'BEGIN {
        n = split("the of and to in is was for on that with as by at from this be are it an or have " \
            "not but which had were his they their one all has been more when there can who its would " \
            "other into about what some first after also two time only new may these than made over " \
            "most such then between like them used many where years out well people river garden " \
            "morning window letter question answer number country government system program public " \
            "family history moment reason evening travel market summer winter simple quiet careful", w, " ")
        srand(7); total = 0; len = 0
        for (;;) {
            word = w[int(rand() * n) + 1]
            sep = (len + length(word) > 70) ? "\n" : " "
            if (total + length(word) + 1 > size) break
            printf "%s%s", word, sep
            total += length(word) + 1
            len = sep == "\n" ? 0 : len + length(word) + 1
        }
        while (total < size) { printf " "; total++ }
    }'
}

# The stopwatch: one process for the whole run, fed like the keyboard tool.
mkfifo "$E2E_TMP/floor.in"
: >"$E2E_TMP/floor.out"
wl_own "$E2E_TMP/floor.in" "$E2E_TMP/floor.out"
e2e_spawn "${WL_AS[@]}" sh -c 'exec "$0" <"$1" >"$2" 2>>"$2.err"' "$E2E_TMP/bin/wl_floor" "$E2E_TMP/floor.in" "$E2E_TMP/floor.out"
exec 8>"$E2E_TMP/floor.in"
e2e_wait_until 10 grep -qx ready "$E2E_TMP/floor.out" || e2e_fail "the stopwatch did not start"
floor_lines=1
floor_answered() { [ "$(wc -l <"$E2E_TMP/floor.out")" -ge "$1" ]; }
# Sends a command and sets `answer` to its answer line (no subshell: the count is ours).
floor_cmd() {
    printf '%s\n' "$*" >&8
    floor_lines=$((floor_lines + 1))
    e2e_wait_until 120 floor_answered "$floor_lines" || e2e_fail "the stopwatch did not answer '$*'"
    answer=$(sed -n "${floor_lines}p" "$E2E_TMP/floor.out")
    [ "$answer" != timeout ] || e2e_fail "the stopwatch timed out on '$*'"
}

timing="$E2E_TMP/vorlix-timing.log"
mark_after() { awk -v t="$1" -v s="$2" '$1 >= t && $2 == s { print $1; exit }' "$timing" 2>/dev/null; }
has_mark() { [ -n "$(mark_after "$1" "$2")" ]; }
wait_mark() { e2e_wait_until 120 has_mark "$1" "$2" || e2e_fail "no '$2' mark after $1"; mark_after "$1" "$2"; }

wl_start_program vorlix
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window"
results="$E2E_TMP/results"
: >"$results"
for size in 10240 1048576; do
    wl_start_editor "$(text "$size")"
    [ "$(stat -c %s "$E2E_FILE")" = "$size" ] || e2e_fail "the text is not $size bytes"
    for r in $(seq 1 "$rounds"); do
        wl_focus "$(wl_editor_title)" || e2e_fail "gedit could not be focused"
        floor_cmd select "$size"
        floor_cmd floor
        total=$(awk '{ print $5 }' <<<"$answer")
        echo "floor $size $total" >>"$results"
        floor_cmd select "$size"
        floor_cmd keys Super_L+z
        sent=$(awk '{ print $2 }' <<<"$answer")
        served=$(wait_mark "$sent" clipboard-served)
        wl_wait_window "Checking Finished" 30 || e2e_fail "the cycle did not finish"
        echo "program $size $((served - sent))" >>"$results"
        e2e_log "round $r, $size bytes: floor $((total / 1000)) ms, program $(((served - sent) / 1000)) ms"
    done
    wl_as swaymsg "[title=\"$(basename "$E2E_FILE")\"] kill" >/dev/null 2>&1 || true
    e2e_wait_until 10 wl_no_window_like "$(basename "$E2E_FILE")" || true
done

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
for size in 10240 1048576; do
    f=$(awk -v s="$size" '$1 == "floor" && $2 == s { print $3 }' "$results" | median)
    p=$(awk -v s="$size" '$1 == "program" && $2 == s { print $3 }' "$results" | median)
    name=$([ "$size" = 10240 ] && echo 10k || echo 1m)
    awk -v n="$name" -v f="$f" -v p="$p" 'BEGIN {
        r = p / f; printf "sway %s: floor %.1f ms, program %.1f ms\n", n, f / 1000, p / 1000
        printf "ratio wl_cycle_%s %.2f limit 1.5 %s\n", n, r, (r <= 1.5 ? "ok" : "over") }'
done
