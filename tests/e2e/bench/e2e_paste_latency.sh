#!/usr/bin/env bash
# Benchmark: from the hotkey's key release to the corrected text in the editor, for a 10 KB
# text without misspellings (the full edition: no dialog is shown), on Xvfb + openbox +
# mousepad. Prints each run's time split into the program's own steps and the editor's.
#   E2E_BIN=build/platform/gtk E2E_BUILD=build bash tests/e2e/bench/e2e_paste_latency.sh [runs]
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
runs=${1:-11}
e2e_begin vorlix -- mousepad aspell dbus-run-session
stopwatch=$(realpath -m "${E2E_BUILD:-$E2E_BIN/../..}/bench/x11_floor")
[ -x "$stopwatch" ] || e2e_fail "$stopwatch is not built"

text=""
while [ ${#text} -lt 10240 ]; do text+="The quick brown fox jumps over the lazy dog near the river bank."$'\n'; done
text=${text:0:10240}
e2e_start_editor "$text"
timing="$E2E_TMP/timing.log"
e2e_start_program vorlix env VORLIX_TIMING="$timing"
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
now_us() { echo $(($(date +%s%N) / 1000)); }
mark_after() { awk -v t="$1" -v s="$2" '$1 >= t && $2 == s { print $1; exit }' "$timing"; }

results="$E2E_TMP/results"
cp_timing() { [ -n "${BENCH_KEEP_TIMING:-}" ] && cp "$timing" "$BENCH_KEEP_TIMING" || true; }
trap 'cp_timing; e2e_cleanup' EXIT
: >"$results"
for run in $(seq 1 "$runs"); do
    # An unmodified document, all selected: the paste marks it modified in the title.
    title=$(e2e_window_title "$E2E_EDITOR")
    if [ "${title#\*}" != "$title" ]; then e2e_editor_text >/dev/null; fi
    e2e_editor_select_all
    start=$(now_us)
    # The hotkey typed by a running process, which waits for the editor's title by its events.
    out=$("$stopwatch" hotkey "$E2E_EDITOR") || e2e_fail "run $run: the editor's text was not replaced"
    read -r released done_at <<<"$out"
    saw_release=$(mark_after "$start" hotkey-released)
    copy=$(mark_after "$start" copy-key)
    changed=$(mark_after "$start" clipboard-changed)
    paste=$(mark_after "$start" paste-key)
    served=$(mark_after "$start" clipboard-served)
    echo "$run $released $done_at $saw_release $copy $changed $paste $served" >>"$results"
    e2e_wait_title "$main" "Checking Finished" 5 || true
done
check=$(e2e_editor_text)
[ "$check" = "$text" ] || e2e_fail "the text changed during the benchmark"

awk '
function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{
    n++
    total[n] = ($3 - $2) / 1000           # release (script) to text replaced (title marked)
    fromseen[n] = ($3 - $4) / 1000        # release seen by the program to text replaced
    own1[n] = ($5 - $4) / 1000            # release seen -> Control+C sent
    editorCopy[n] = ($6 - $5) / 1000      # Control+C -> the editor owns the clipboard (XFixes notice)
    own2[n] = ($7 - $6) / 1000            # notice -> read, check, activate, own -> Control+V sent
    editorPaste[n] = ($3 - $7) / 1000     # Control+V -> requested, served, inserted
    own[n] = own1[n] + own2[n]
    printf "run %2d: %6.1f ms total (%6.1f from the release the program saw): own %5.1f + %5.1f, editor copy %5.1f, paste %5.1f\n", n, total[n], fromseen[n], own1[n], own2[n], editorCopy[n], editorPaste[n]
}
END {
    printf "median over %d runs, 10 KB without misspellings:\n", n
    printf "  key release to corrected text in the editor: %.1f ms\n", median(total, n)
    printf "  of which the program itself (to Control+C, and from the copy to Control+V): %.1f ms\n", median(own, n)
    printf "  the editor copying: %.1f ms; the editor pasting (request, transfer, insert): %.1f ms\n", median(editorCopy, n), median(editorPaste, n)
}' "$results"
