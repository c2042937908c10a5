#!/usr/bin/env bash
# Benchmark under Wine: from the hotkey's key release to the corrected text in Notepad, for
# a 10 KB text without misspellings (the full edition shows no dialog for it), with the
# full edition from its zip, on Xvfb + openbox. The paste is seen when Notepad's selection
# (the whole text, selected before the press) has collapsed behind the pasted text.
#   bash tests/e2e/bench/wine_paste_latency.sh [runs]   (after bash scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
export E2E_WINE_DIR=${E2E_WINE_DIR:-$root/build/e2e-wine} E2E_WINDOWS=${E2E_WINDOWS:-$root/build/windows}
source "$root/tests/e2e/wine/lib.sh"
runs=${1:-21}
[ -f "$E2E_WINE_DIR/prefix/ready" ] || bash "$root/tests/e2e/wine/prefix_setup.sh"
wine_require
wine_setup
wine_unpack vorlix
wine_write_settings vorlix 0
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" 30 || e2e_fail "no main window"

line="The quick brown fox jumps over the lazy dog near the river bank."$'\r\n'
text=""
while [ $((${#text} + ${#line})) -le 10240 ]; do text+=$line; done
# Whole words up to 10240 characters: a cut word would be a misspelling.
tail="the river bank and the dog"
text+=${tail:0:$((10240 - ${#text}))}
text=${text% }
length=${#text}
wine_start_notepad "$text" bench
[ "$(wine_editor_text | wc -c)" = "$length" ] || e2e_fail "Notepad did not load the whole text"
now_us() { echo $(($(date +%s%N) / 1000)); }

results="$E2E_TMP/results"
: >"$results"
for run in $(seq 1 "$runs"); do
    wine_editor_select_all
    # The watcher polls Notepad's selection every 2 ms and stamps the moment it collapses.
    watch="$E2E_TMP/watch-$run"
    wine "$E2E_WINE_DIR/winprobe.exe" --wait 30 --every 2 --time --expect "$length $length" sel "~$WINE_EDITOR_TITLE" .Edit >"$watch.out" 2>"$watch.err" &
    watcher=$!
    for i in $(seq 1 200); do grep -q polling "$watch.err" && break; sleep 0.01; done
    grep -q polling "$watch.err" || e2e_fail "run $run: the watcher did not start"
    xdotool keydown super keydown z
    released=$(now_us)
    xdotool keyup z keyup super
    wait "$watcher" || e2e_fail "run $run: the text was not pasted ($(cat "$watch.err"))"
    done_at=$(head -1 "$watch.out")
    echo "$run $(((done_at - released) / 1000)).$(((done_at - released) % 1000 / 100))" >>"$results"
    wine_wait_title "Checking Finished" 10 || e2e_fail "run $run: the cycle did not finish"
done
[ "$(wine_editor_text)" = "$text" ] || e2e_fail "the text changed during the benchmark"

awk '
function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ n++; ms[n] = $2; all = all sprintf(" %s", $2); if (n == 1 || $2 < lo) lo = $2; if ($2 > hi) hi = $2 }
END {
    printf "runs (ms):%s\n", all
    printf "median over %d runs, 10 KB without misspellings, full edition under Wine:\n", n
    printf "  key release to the text pasted in Notepad: %.1f ms (min %.1f, max %.1f)\n", median(ms, n), lo, hi
}' "$results"
