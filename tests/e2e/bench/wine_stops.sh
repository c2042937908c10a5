#!/usr/bin/env bash
# Benchmark under Wine: the full edition's check dialog on a long text whose only
# misspellings sit in its last line, in Wine's Notepad, at two sizes in turn (1 KB and
# 1 MB unless given). Each round: the hotkey to the first stop shown (the whole text checked
# first), Skip to the next stop, Change to the next, Skip, and the last Change to the
# corrected text pasted; Notepad's Undo then brings the text back for the next round. The
# stopwatch (wine_watch stop) sees each stop by the program's accessibility events
# and presses the buttons itself; a stop counts once the program has handled everything
# sent to it until then (its suggestions listed). Each round is paired with a floor at the
# same size: the stopwatch's floor (the copy, the notice, the read, the write and the paste
# without a check, as in wine_paste_latency.sh) plus Aspell's own time for the text
# (`aspell list` in the prefix, less its time for an empty text; the least of three each).
#   E2E_WINDOWS=build/windows bash tests/e2e/bench/wine_stops.sh [runs] [small bytes] [large bytes]
set -euo pipefail
source "$(dirname "$0")/wine_common.sh"
runs=${1:-5}
sizes=("${2:-1024}" "${3:-1048576}")
bench_begin vorlix quendra
load_before=$(bench_load)
wine_unpack quendra
aspell_dir=$WINE_APP_DIR
wine_unpack vorlix
wine_write_settings vorlix 0

words=(misteaks wrld speling thier)
fixes=(- world - their)
last="Here are misteaks and wrld, speling and thier end."
line="The quick brown fox jumps over the lazy dog near the river bank."$'\r\n'
declare -A text editor title
for size in "${sizes[@]}"; do
    body=""
    while [ $((${#body} + ${#line} + ${#last})) -le "$size" ]; do body+=$line; done
    text[$size]=$body$last
    printf '%s' "${text[$size]}" >"$E2E_TMP/text-$size.txt"
    : >"$E2E_TMP/empty.txt"
    wine_start_notepad "${text[$size]}" "stops$size"
    [ "$(wine_editor_text | wc -c)" = "${#text[$size]}" ] || e2e_fail "Notepad did not load the whole $size-byte text"
    editor[$size]=$WINE_EDITOR title[$size]=$WINE_EDITOR_TITLE
done
use_editor() { WINE_EDITOR=${editor[$1]} WINE_EDITOR_TITLE=${title[$1]}; }

wine_start_program vorlix
wine_wait_title "Vorlix 4.1" 30 || e2e_fail "no main window"
main=$(wine "$E2E_WINE_DIR/wine_watch.exe" hwnd "Vorlix 4.1" 2>/dev/null) || e2e_fail "no main window handle"
floor_out="$E2E_TMP/floor"
wine "$E2E_WINE_DIR/wine_watch.exe" floor 3600 >"$floor_out" 2>"$floor_out.err" &
floor_pid=$!
e2e_wait_until 30 grep -q '^ready' "$floor_out" || e2e_fail "the floor did not start: $(cat "$floor_out.err")"
trap 'kill "$floor_pid" 2>/dev/null || true; wine_cleanup || true; bench_remove_wine_dir' EXIT
results="$E2E_TMP/results"
: >"$results"

# One step in the dialog: the stopwatch armed, the action, then the time from the press
# (or from the given moment) to the stop, and to the program idle after it.
ids=("${WINE_IDC_WORD#\#}" "${WINE_IDC_SKIP#\#}" "${WINE_IDC_CHANGE#\#}")
step() {
    local out=$1 word=$2
    shift 2
    bench_watch "$out" stop "$WINE_DIALOG" "${ids[@]}" 60 "$word" "$@" ||
        bench_watch "$out" stop "$WINE_DIALOG" "${ids[@]}" 60 "$word" "$@" || e2e_fail "the stopwatch did not start"
}

round() {
    local size=$1 run=$2 dir="$E2E_TMP/round-$1-$2" pressed first
    mkdir -p "$dir"
    use_editor "$size"
    # The floor: its copy and paste of the same text.
    wine_editor_select_all
    bench_watch "$dir/floor" paste "$WINE_EDITOR_TITLE" - 60 || e2e_fail "the stopwatch did not start"
    local seen
    seen=$(wc -l <"$floor_out")
    pressed=$(now_us)
    xdotool key --delay 0 super+x
    bench_watch_end "$dir/floor" || e2e_fail "run $run: the floor's text was not pasted back"
    grep -q ' text same$' "$dir/floor" || e2e_fail "run $run: the floor changed the text"
    echo "$size $run floor $(($(bench_event "$dir/floor" pasted) - pressed))" >>"$results"
    tail -n +$((seen + 1)) "$floor_out" >>"$dir/floor"

    # The program: the first stop, Skip, Change, Skip, and the last Change with the paste.
    wine_editor_select_all
    step "$dir/first" "${words[0]}"
    pressed=$(now_us)
    xdotool key --delay 0 super+z
    bench_watch_end "$dir/first" || e2e_fail "run $run: no stop at ${words[0]}"
    echo "$size $run first $(($(bench_event "$dir/first" idle) - pressed))" >>"$results"
    local i action
    for i in 1 2 3; do
        if [ $((i % 2)) = 1 ]; then action=(skip); else action=(change "${fixes[i - 1]}"); fi
        step "$dir/step$i" "${words[i]}" "${action[@]}"
        bench_watch_end "$dir/step$i" || e2e_fail "run $run: no stop at ${words[i]} after ${action[0]}"
        echo "$size $run ${action[0]} $(($(bench_event "$dir/step$i" idle) - $(bench_event "$dir/step$i" sent)))" >>"$results"
    done
    bench_watch "$dir/paste" paste "$WINE_EDITOR_TITLE" "$main" 60 || e2e_fail "the stopwatch did not start"
    local paste_pid=$BENCH_WATCH_PID
    step "$dir/last" - change "${fixes[3]}"
    bench_watch_end "$dir/last" || e2e_fail "run $run: the dialog stayed after the last Change"
    BENCH_WATCH_PID=$paste_pid
    bench_watch_end "$dir/paste" || e2e_fail "run $run: the text was not pasted back"
    grep -q ' idle Checking Finished$' "$dir/paste" ||
        e2e_fail "run $run: the cycle did not finish: $(tr '\n' ';' <"$dir/paste")"
    grep -q " text changed $((${#text[$size]} + 1))\$" "$dir/paste" ||
        e2e_fail "run $run: the text is not the corrected one: $(grep ' text ' "$dir/paste")"
    echo "$size $run last $(($(bench_event "$dir/paste" pasted) - $(bench_event "$dir/last" sent)))" >>"$results"
    # Notepad's Undo takes the paste back.
    xdotool key --clearmodifiers ctrl+z
    e2e_wait_until 30 editor_length_is "${#text[$size]}" || e2e_fail "run $run: Undo did not bring the text back"
}
editor_length_is() { [ "$(wine_editor_text | wc -c)" = "$1" ]; }

# Aspell's own time for a text under Wine: `aspell list` on it, less the same on nothing.
aspell_time() {
    local file=$1 out="$E2E_TMP/aspell.out"
    wine "$E2E_WINE_DIR/wine_watch.exe" run "$(wine_path "$file")" \
        "$(wine_path "$aspell_dir/aspell.exe") --data-dir=$(wine_path "$aspell_dir/data") --dict-dir=$(wine_path "$aspell_dir/dict") --lang=en_US list" >"$out" 2>"$out.err" || e2e_fail "aspell list did not run: $(cat "$out.err")"
    echo $(($(bench_event "$out" ended) - $(bench_event "$out" started)))
}

# The sizes and the floor take turns, so that the machine's load weighs on all alike; a
# round of each comes first, not counted.
for size in "${sizes[@]}"; do round "$size" 0; done
: >"$results"
for run in $(seq 1 "$runs"); do
    for size in "${sizes[@]}"; do
        round "$size" "$run"
        # The least of three of each: a process start under Wine varies by more than
        # Aspell needs for a short text.
        full=$(for i in 1 2 3; do aspell_time "$E2E_TMP/text-$size.txt"; done | sort -n | head -1)
        none=$(for i in 1 2 3; do aspell_time "$E2E_TMP/empty.txt"; done | sort -n | head -1)
        echo "$size $run aspell $((full > none ? full - none : 0))" >>"$results"
    done
done

for size in "${sizes[@]}"; do
    use_editor "$size"
    [ "$(wine_editor_text)" = "${text[$size]}" ] || e2e_fail "Notepad's $size-byte text is not the original after the rounds"
done

med() { awk -v s="$1" -v k="$2" '$1 == s && $3 == k { print $4 / 1000 }' "$results" | bench_spread | cut -d' ' -f2; }
printf 'over %d rounds in Wine'"'"'s Notepad, misspellings in the last line only (%s before, %s after):\n' "$runs" \
    "$load_before" "$(bench_load)"
for size in "${sizes[@]}"; do
    printf '  %7d bytes: first stop %s, Skip %s, Change %s, last Change to the text pasted %s ms; floor %s, aspell list %s ms (medians)\n' \
        "$size" "$(med "$size" first)" "$(med "$size" skip)" "$(med "$size" change)" "$(med "$size" last)" \
        "$(med "$size" floor)" "$(med "$size" aspell)"
done
small=${sizes[0]} large=${sizes[1]}
kb() { echo $((($1 + 512) / 1024))kb; }
awk -v first="$(med "$large" first)" -v floor="$(med "$large" floor)" -v aspell="$(med "$large" aspell)" -v n="$(kb "$large")" 'BEGIN {
    r = first / (floor + aspell); printf "ratio wine_first_stop_end_%s %.2f limit 2.00 %s\n", n, r, r <= 2 ? "ok" : "over" }'
for action in skip change; do
    awk -v a="$(med "$large" "$action")" -v b="$(med "$small" "$action")" -v k="$action" -v n="$(kb "$large")" -v m="$(kb "$small")" 'BEGIN {
        printf "figure wine_%s_%s %.1f ms limit 50 %s\n", k, n, a, a < 50 ? "ok" : "over"
        r = a / b; printf "ratio wine_%s_%s_to_%s %.2f limit 3.00 %s\n", k, n, m, r, r <= 3 ? "ok" : "over" }'
done
