#!/usr/bin/env bash
# Benchmark under Wine: from the hotkey to the corrected text in Wine's Notepad,
# for a 10 KB text without misspellings (the full edition: no dialog is shown), with the
# Windows full edition unpacked from its zip, on Xvfb + openbox. Each round is paired with
# a floor measured the same way: Control+C and Control+V typed into Notepad with xdotool
# alone, the same copy and paste of the same text through Wine's clipboard without the
# program. The stopwatch (wine_watch.exe) splits each round at the clipboard's changes.
#   E2E_WINDOWS=build/windows bash tests/e2e/bench/wine_paste_latency.sh [runs] [bytes]
set -euo pipefail
source "$(dirname "$0")/wine_common.sh"
runs=${1:-21}
bytes=${2:-10240}
bench_begin
load_before=$(bench_load)
wine_unpack vorlix
wine_write_settings vorlix 0

line="The quick brown fox jumps over the lazy dog near the river bank."$'\r\n'
text=""
while [ $((${#text} + ${#line})) -le "$bytes" ]; do text+=$line; done
# Whole words up to the size: a cut word would be a misspelling, and the dialog would stop.
for word in The quick brown fox jumps over the lazy dog; do
    if [ $((${#text} + ${#word} + 1)) -le "$bytes" ]; then text+="$word "; fi
done

wine_start_notepad "$text" bench
[ "$(wine_editor_text | wc -c)" = "${#text}" ] || e2e_fail "Notepad did not load the whole text"
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" 30 || e2e_fail "no main window"
main=$(wine "$E2E_WINE_DIR/wine_watch.exe" hwnd "Vorlix 4.1" 2>/dev/null) || e2e_fail "no main window handle"
results="$E2E_TMP/results"
: >"$results"

# One round: Notepad's whole text selected, the stopwatch armed, then the keys.
round() {
    local kind=$1 run=$2 out="$E2E_TMP/watch-$1-$2" pressed program
    wine_editor_select_all
    program=$([ "$kind" = vorlix ] && echo "$main" || echo -)
    bench_watch "$out" paste "$WINE_EDITOR_TITLE" "$program" 30 || e2e_fail "run $run: the stopwatch did not start"
    # Windows reports a hotkey when it is pressed, so the program is at work while the key is
    # held: the chord is tapped, pressed and released at once, and timed from there. The
    # floor's two chords are typed the same way, by one xdotool.
    pressed=$(now_us)
    if [ "$kind" = vorlix ]; then
        xdotool key --delay 0 super+z
    else
        xdotool key --delay 0 ctrl+c ctrl+v
    fi
    bench_watch_end "$out" || e2e_fail "run $run ($kind): the text was not pasted back"
    grep -q ' text same$' "$out" || e2e_fail "run $run ($kind): the text changed: $(grep ' text ' "$out")"
    local copy write pasted
    copy=$(bench_event "$out" "clipboard editor" last)
    pasted=$(bench_event "$out" pasted)
    [ -n "$copy" ] || e2e_fail "run $run ($kind): Notepad's copy was not seen on the clipboard"
    if [ "$kind" = vorlix ]; then
        write=$(bench_event "$out" "clipboard program")
        [ -n "$write" ] || e2e_fail "run $run: the program put no text on the clipboard"
        grep -q ' idle Checking Finished$' "$out" || e2e_fail "run $run: the cycle did not finish: $(tr '\n' ';' <"$out")"
    else
        write=$copy
    fi
    echo "$kind $run $pressed $copy $write $pasted" >>"$results"
}

# The program and the floor take turns, so that the machine's load weighs on both alike.
for run in $(seq 1 "$runs"); do
    round vorlix "$run"
    round floor "$run"
done
saved=$(wine_editor_save | tr -d '\r')
[ "$saved" = "$(printf '%s' "$text" | tr -d '\r')" ] || e2e_fail "Notepad's text changed during the benchmark"

awk '
{
    total = ($6 - $3) / 1000; copy = ($4 - $3) / 1000; own = ($5 - $4) / 1000; paste = ($6 - $5) / 1000
    if ($1 == "vorlix")
        printf "run %2d: vorlix %6.1f ms (hotkey to Notepad'"'"'s copy %5.1f, copy to its text on the clipboard %5.1f, to pasted %5.1f)", $2, total, copy, own, paste
    else
        printf ";  xdotool alone %6.1f ms (copy %5.1f, paste %5.1f)\n", total, copy, paste
}' "$results"
column() { awk -v k="$1" -v f="$2" -v g="$3" '$1 == k { print ($f - $g) / 1000 }' "$results" | bench_spread; }
read -r t_min t_med t_max <<<"$(column vorlix 6 3)"
read -r f_min f_med f_max <<<"$(column floor 6 3)"
read -r _ c_med _ <<<"$(column vorlix 4 3)"
read -r _ o_med _ <<<"$(column vorlix 5 4)"
read -r _ p_med _ <<<"$(column vorlix 6 5)"
read -r _ fc_med _ <<<"$(column floor 4 3)"
read -r _ fp_med _ <<<"$(column floor 6 4)"
printf 'over %d rounds, %d bytes without misspellings in Wine'"'"'s Notepad (%s before, %s after):\n' "$runs" "${#text}" \
    "$load_before" "$(bench_load)"
printf '  vorlix, hotkey tapped to the corrected text in Notepad: min %s, median %s, max %s ms\n' "$t_min" "$t_med" "$t_max"
printf '    medians: hotkey to Notepad'"'"'s copy on the clipboard %s; from there to the program'"'"'s text on it (notice, read, check, write) %s; to the text pasted in Notepad %s ms\n' \
    "$c_med" "$o_med" "$p_med"
printf '  floor, the same copy and paste typed with xdotool alone: min %s, median %s, max %s ms (copy %s, paste %s)\n' \
    "$f_min" "$f_med" "$f_max" "$fc_med" "$fp_med"
printf '  vorlix / floor (medians): %s\n' "$(awk -v a="$t_med" -v b="$f_med" 'BEGIN { printf "%.1fx", a / b }')"
