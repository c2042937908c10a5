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
source "$(dirname "$0")/wl_bench_lib.sh"
rounds=${1:-5}
floor_tool=$(realpath -m "$(dirname "$E2E_KEY_TOOL")/wl_floor")
[ -x "$floor_tool" ] || e2e_fail "$floor_tool is not built"
wl_begin vorlix -- gedit aspell
cp "$floor_tool" "$E2E_TMP/bin/wl_floor"

# The stopwatch, started as the session's user: floor_spawn PIPE ANSWERS
floor_spawn() {
    : >"$2.err"
    wl_own "$1" "$2" "$2.err"
    e2e_spawn "${WL_AS[@]}" sh -c 'exec "$0" <"$1" >"$2" 2>>"$2.err"' "$E2E_TMP/bin/wl_floor" "$@"
}
wl_bench_floor_start "$E2E_TMP" floor_spawn

timing="$E2E_TMP/vorlix-timing.log"

wl_start_program vorlix
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window"
results="$E2E_TMP/results"
: >"$results"
for size in 10240 1048576; do
    wl_start_editor "$(wl_bench_text "$size")"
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

wl_bench_report sway wl_cycle "$results"
