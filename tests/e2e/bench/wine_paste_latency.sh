#!/usr/bin/env bash
# Benchmark under Wine: from the hotkey to the corrected text in Wine's Notepad, for a 10 KB
# text without misspellings (the full edition's check dialog has nowhere to stop), with the
# Windows full edition unpacked from its zip, on Xvfb + openbox. Each round is paired with
# a floor measured the same way: Control+C and Control+V typed into Notepad with xdotool
# alone, the same copy and paste of the same text through Wine's clipboard without the
# program. The stopwatch (wine_watch.exe) splits each round at the clipboard's changes,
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
    pressed=$(now_us)
    if [ "$kind" = vorlix ]; then
        xdotool key --delay 0 super+z
    else
        xdotool key --delay 0 ctrl+c ctrl+v
    fi
    bench_watch_end "$out" || e2e_fail "run $run ($kind): the text was not pasted back"
    grep -q ' text same$' "$out" || e2e_fail "run $run ($kind): the text changed: $(grep ' text ' "$out")"
    # The steps: the press handled (the program's title changes as it types Control+C),
    # Notepad's copy on the clipboard (its last change by Notepad) and the notice of it, until
    # the check begins (the program brings itself to the front), the check over (Notepad in
    # front again), the program's text on the clipboard, the paste seen in Notepad; and the
    # check dialog's life. Each stamp is taken when its reading returned, so two changes
    # less than a reading round (about a millisecond) apart may be seen in either order.
    local steps
    steps=$(awk '
    { event = substr($0, length($1) + 2) }
    event == "title Checking Spelling" && handled == "" { handled = $1 }
    event == "clipboard editor" { copy = $1 }
    event == "foreground program" && begun == "" { begun = $1 }
    event == "foreground editor" && begun != "" && checked == "" { checked = $1 }
    event == "clipboard program" && write == "" { write = $1 }
    event == "dialog 1" && made == "" { made = $1 }
    event == "dialog 0" && made != "" && gone == "" { gone = $1 }
    event ~ /^pasted / { pasted = $1 }
    function val(v) { return v == "" ? "-" : v }
    END { print val(handled), val(copy), val(begun), val(checked), val(write), val(pasted), val(made), val(gone) }' "$out")
    read -r handled copy begun checked write pasted made gone <<<"$steps"
    [ "$copy" != - ] || e2e_fail "run $run ($kind): Notepad's copy was not seen on the clipboard"
    if [ "$kind" = vorlix ]; then
        [ "$write" != - ] || e2e_fail "run $run: the program put no text on the clipboard"
        if [ "$handled" = - ] || [ "$begun" = - ] || [ "$checked" = - ]; then
            e2e_fail "run $run: the cycle's steps were not all seen: $(tr '\n' ';' <"$out")"
        fi
        # A text without misspellings is checked before any dialog is made: then none lives.
        if [ "$made" = - ] || [ "$gone" = - ]; then made=$begun gone=$begun; fi
        grep -q ' idle Checking Finished$' "$out" || e2e_fail "run $run: the cycle did not finish: $(tr '\n' ';' <"$out")"
    else
        handled=$pressed begun=$copy checked=$copy write=$copy made=$copy gone=$copy
    fi
    echo "$kind $run $pressed $handled $copy $begun $checked $write $pasted $made $gone" >>"$results"
}

# The program and the floor take turns, so that the machine's load weighs on both alike.
for run in $(seq 1 "$runs"); do
    round vorlix "$run"
    round floor "$run"
done
saved=$(wine_editor_save | tr -d '\r')
[ "$saved" = "$(printf '%s' "$text" | tr -d '\r')" ] || e2e_fail "Notepad's text changed during the benchmark"

# Fields: kind run pressed handled copy begun checked write pasted dialog-made dialog-gone
# (microseconds).
awk '
function ms(a, b) { return ($a - $b) / 1000 }
{
    if ($1 == "vorlix")
        printf "run %2d: vorlix %6.1f ms (press %4.1f, copy and notice %4.1f, check %5.1f, back and text out %4.1f, paste %5.1f)", $2, ms(9, 3), ms(4, 3), ms(6, 4), ms(7, 6), ms(8, 7), ms(9, 8)
    else
        printf ";  xdotool alone %5.1f ms (copy %4.1f, paste %4.1f)\n", ms(9, 3), ms(5, 3), ms(9, 5)
}' "$results"
column() { awk -v k="$1" -v f="$2" -v g="$3" '$1 == k { print ($f - $g) / 1000 }' "$results" | bench_spread; }
median() { column "$@" | cut -d' ' -f2; }
read -r t_min t_med t_max <<<"$(column vorlix 9 3)"
read -r f_min f_med f_max <<<"$(column floor 9 3)"
printf 'over %d rounds, %d bytes without misspellings in Wine'"'"'s Notepad (%s before, %s after):\n' "$runs" "${#text}" \
    "$load_before" "$(bench_load)"
printf '  vorlix, hotkey tapped to the corrected text in Notepad: min %s, median %s, max %s ms\n' "$t_min" "$t_med" "$t_max"
printf '    medians: the press handled (Control+C typed) %s; Notepad'"'"'s copy and its notice, until the program is in front %s; the check, until Notepad is in front again %s; the program'"'"'s text on the clipboard %s; the text pasted in Notepad %s ms\n' \
    "$(median vorlix 4 3)" "$(median vorlix 6 4)" "$(median vorlix 7 6)" "$(median vorlix 8 7)" "$(median vorlix 9 8)"
printf '    within the check: until its dialog is made %s; the dialog'"'"'s life (Aspell set up, the text checked, the dialog closed) %s; until Notepad is in front %s ms\n' \
    "$(median vorlix 10 6)" "$(median vorlix 11 10)" "$(median vorlix 7 11)"
printf '  floor, the same copy and paste typed with xdotool alone: min %s, median %s, max %s ms (copy %s, paste %s)\n' \
    "$f_min" "$f_med" "$f_max" "$(median floor 5 3)" "$(median floor 9 5)"
printf '  vorlix / floor (medians): %s\n' "$(awk -v a="$t_med" -v b="$f_med" 'BEGIN { printf "%.1fx", a / b }')"
awk -v a="$t_med" -v b="$f_med" -v n="${#text}" 'BEGIN {
    r = a / b; printf "ratio wine_clean_%dkb %.2f limit 1.50 %s\n", int(n / 1024 + 0.5), r, r <= 1.5 ? "ok" : "over" }'
