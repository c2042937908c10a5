#!/usr/bin/env bash
# Benchmark under Wine: from the hotkey to the corrected text in Wine's Notepad, for a 10 KB
# text without misspellings (the full edition's check dialog has nowhere to stop), with the
# Windows full edition unpacked from its zip, on Xvfb + openbox. Each round is paired with
# a floor measured the same way: the stopwatch's floor (wine_watch floor), a Windows process
# that on its own hotkey does the desktop's part as the program does and waits for the same
# notices (its keys for the copy, the clipboard's change notice, the text read and written
# back, Control+V), the same copy and paste of the same text without a check. The stopwatch (wine_watch.exe) splits each round at the clipboard's changes,
# the program's title, the foreground window and the check dialog's life.
#   E2E_WINDOWS=build/windows bash tests/e2e/bench/wine_paste_latency.sh [runs] [bytes]
set -euo pipefail
source "$(dirname "$0")/wine_common.sh"
runs=${1:-21}
bytes=${2:-10240}
bench_begin vorlix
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
    local kind=$1 run=$2 out="$E2E_TMP/watch-$1-$2" pressed
    wine_editor_select_all
    local watched=("$main" 30 "$WINE_DIALOG")
    [ "$kind" = vorlix ] || watched=(- 30)
    # On a crowded machine a Wine process now and then fails to start: once more, then give up.
    bench_watch "$out" paste "$WINE_EDITOR_TITLE" "${watched[@]}" ||
        bench_watch "$out" paste "$WINE_EDITOR_TITLE" "${watched[@]}" || e2e_fail "run $run: the stopwatch did not start"
    # Windows reports a hotkey when it is pressed, so the program is at work while the key is
    # held: the chord is tapped, pressed and released at once, and timed from there. The
    # floor's two chords are typed the same way, by one xdotool.
    local floor_seen
    floor_seen=$(wc -l <"$floor_out")
    pressed=$(now_us)
    if [ "$kind" = vorlix ]; then
        xdotool key --delay 0 super+z
    else
        xdotool key --delay 0 super+x
    fi
    bench_watch_end "$out" || e2e_fail "run $run ($kind): the text was not pasted back"
    # The floor's stamps of this round.
    [ "$kind" = vorlix ] || tail -n +$((floor_seen + 1)) "$floor_out" >>"$out"
    grep -q ' text same$' "$out" || e2e_fail "run $run ($kind): the text changed: $(grep ' text ' "$out")"
    # The steps: the press handled (the program's title changes as it types Control+C, the
    # floor's hotkey taken), Notepad's copy on the clipboard (its last change by Notepad),
    # the program's text on the clipboard (the notice, the read, the check and the write:
    # the floor only reads and writes), the paste seen in Notepad; and how often the
    # foreground changed and whether a check dialog lived (a clean text needs neither). Each
    # stamp is taken when its reading returned, so two changes less than a reading round
    # (about a millisecond) apart may be seen in either order.
    local steps
    steps=$(awk -v kind="$kind" '
    { event = substr($0, length($1) + 2) }
    kind == "vorlix" && event == "title Checking Spelling" && handled == "" { handled = $1 }
    kind == "floor" && event == "hotkey" && handled == "" { handled = $1 }
    event == "clipboard editor" { copy = $1 }
    kind == "floor" && event == "notice" && notice == "" { notice = $1 }
    kind == "vorlix" && event == "clipboard program" && write == "" { write = $1 }
    kind == "floor" && event == "written" && write == "" { write = $1 }
    event ~ /^foreground / { fronts++ }
    event == "dialog 1" { dialog = 1 }
    event ~ /^pasted / { pasted = $1 }
    function val(v) { return v == "" ? "-" : v }
    # The floor may take the clipboard back within a reading round of the copy by Notepad:
    # then its notice of the copy stands for it.
    END { if (copy == "") copy = notice; print val(handled), val(copy), val(write), val(pasted), fronts + 0, dialog + 0 }' "$out")
    read -r handled copy write pasted fronts dialog <<<"$steps"
    [ "$copy" != - ] || e2e_fail "run $run ($kind): Notepad's copy was not seen on the clipboard"
    if [ "$handled" = - ] || [ "$write" = - ]; then
        e2e_fail "run $run ($kind): the cycle's steps were not all seen: $(tr '\n' ';' <"$out")"
    fi
    if [ "$kind" = vorlix ]; then
        grep -q ' idle Checking Finished$' "$out" || e2e_fail "run $run: the cycle did not finish: $(tr '\n' ';' <"$out")"
    fi
    echo "$kind $run $pressed $handled $copy $write $pasted $fronts $dialog" >>"$results"
}

# The floor runs beside the program the whole time, as the program does, so that neither
# pays for a start or a first use (Wine opens a thread's display connection at its first
# input) in a counted round.
floor_out="$E2E_TMP/floor"
wine "$E2E_WINE_DIR/wine_watch.exe" floor 3600 >"$floor_out" 2>"$floor_out.err" &
floor_pid=$!
e2e_wait_until 30 grep -q '^ready' "$floor_out" || e2e_fail "the floor did not start: $(cat "$floor_out.err")"
trap 'kill "$floor_pid" 2>/dev/null || true; wine_cleanup || true; bench_remove_wine_dir' EXIT

# The program and the floor take turns, so that the machine's load weighs on both alike;
# one round of each comes first, not counted.
round vorlix 0
round floor 0
: >"$results"
for run in $(seq 1 "$runs"); do
    round vorlix "$run"
    round floor "$run"
done
saved=$(wine_editor_save | tr -d '\r')
[ "$saved" = "$(printf '%s' "$text" | tr -d '\r')" ] || e2e_fail "Notepad's text changed during the benchmark"

# Fields: kind run pressed handled copy write pasted (microseconds), foreground changes,
# dialog made.
awk '
function ms(a, b) { return ($a - $b) / 1000 }
{
    if ($1 == "vorlix")
        printf "run %2d: vorlix %6.1f ms (press %4.1f, copy %4.1f, notice to text out %5.1f, paste %5.1f; %d foreground changes, dialog %d)", $2, ms(7, 3), ms(4, 3), ms(5, 4), ms(6, 5), ms(7, 6), $8, $9
    else
        printf ";  floor %5.1f ms (press %4.1f, copy %4.1f, notice to text out %4.1f, paste %5.1f)\n", ms(7, 3), ms(4, 3), ms(5, 4), ms(6, 5), ms(7, 6)
}' "$results"
column() { awk -v k="$1" -v f="$2" -v g="$3" '$1 == k { print ($f - $g) / 1000 }' "$results" | bench_spread; }
median() { column "$@" | cut -d' ' -f2; }
read -r t_min t_med t_max <<<"$(column vorlix 7 3)"
read -r f_min f_med f_max <<<"$(column floor 7 3)"
printf 'over %d rounds, %d bytes without misspellings in Wine'"'"'s Notepad (%s before, %s after):\n' "$runs" "${#text}" \
    "$load_before" "$(bench_load)"
printf '  vorlix, hotkey tapped to the corrected text in Notepad: min %s, median %s, max %s ms\n' "$t_min" "$t_med" "$t_max"
printf '    medians: the press handled (Control+C typed) %s; Notepad'"'"'s copy on the clipboard %s; its notice, the read, the check and the program'"'"'s text on the clipboard %s; the text pasted in Notepad %s ms; rounds with a foreground change %s, with a dialog %s\n' \
    "$(median vorlix 4 3)" "$(median vorlix 5 4)" "$(median vorlix 6 5)" "$(median vorlix 7 6)" \
    "$(awk '$1 == "vorlix" && $8 > 0' "$results" | wc -l)" "$(awk '$1 == "vorlix" && $9 > 0' "$results" | wc -l)"
printf '  floor, the same copy, notice, read, write and paste without the program: min %s, median %s, max %s ms (medians: press handled %s, copy %s, notice to text out %s, paste %s)\n' \
    "$f_min" "$f_med" "$f_max" "$(median floor 4 3)" "$(median floor 5 4)" "$(median floor 6 5)" "$(median floor 7 6)"
printf '  vorlix / floor (medians): %s\n' "$(awk -v a="$t_med" -v b="$f_med" 'BEGIN { printf "%.1fx", a / b }')"
awk -v a="$t_med" -v b="$f_med" -v n="${#text}" 'BEGIN {
    r = a / b; printf "ratio wine_clean_%dkb %.2f limit 1.50 %s\n", int(n / 1024 + 0.5), r, r <= 1.5 ? "ok" : "over" }'
