#!/usr/bin/env bash
# Benchmark under Wine: from starting a Windows program (wine start /unix, from its unpacked
# zip) to its main window shown, for both editions, on Xvfb + openbox with Wine's Notepad
# open (the Wine session is up, as a Windows desktop is). Each round also starts, the same
# way, a plain Win32 window (the floor: what any program costs Wine to start and show) and
# Wine's Notepad. The stopwatch (wine_watch.exe) stamps the window's creation and showing;
# each program is closed with WM_CLOSE and gone before the next start. One start of each,
# not counted, comes first, so that the figures are of a warm file cache.
#   E2E_WINDOWS=build/windows bash tests/e2e/bench/wine_startup.sh [runs]
set -euo pipefail
source "$(dirname "$0")/wine_common.sh"
runs=${1:-21}
bench_begin vorlix quendra
load_before=$(bench_load)
declare -A dir exe title median
for edition in vorlix quendra; do
    wine_unpack "$edition"
    wine_write_settings "$edition" 0
    dir[$edition]=$WINE_APP_DIR
    exe[$edition]=$edition.exe
done
title[vorlix]="Vorlix 4.1"
title[quendra]="Quendra 4.2"
# The floor is the stopwatch's own plain window, built as a GUI program (no console).
bench_cross_build "$E2E_WINE_DIR/plain_window.exe" "$BENCH_SOURCE_DIR/wine_watch.cpp" -mwindows
exe[floor]=plain_window.exe
title[floor]="Plain Window"
notepad_exe="$WINEPREFIX/drive_c/windows/system32/notepad.exe"
[ -f "$notepad_exe" ] || e2e_fail "the prefix has no $notepad_exe"
exe[notepad]=notepad.exe
title[notepad]="Untitled - Notepad"
wine_start_notepad "kept open during the benchmark" desktop
desktop_notepad=$(bench_pids notepad.exe)
results="$E2E_TMP/results"
: >"$results"

start_one() {
    local kind=$1 run=$2 out="$E2E_TMP/watch-$1-$2" start created shown
    bench_watch "$out" window "${title[$kind]}" 30 || e2e_fail "run $run ($kind): the stopwatch did not start"
    start=$(now_us)
    case $kind in
    floor) e2e_spawn wine start /unix "$E2E_WINE_DIR/plain_window.exe" show "${title[floor]}" >>"$E2E_TMP/floor.log" 2>&1 ;;
    notepad) e2e_spawn wine start /unix "$notepad_exe" >>"$E2E_TMP/notepad-start.log" 2>&1 ;;
    *)
        WINE_APP_DIR=${dir[$kind]}
        wine_start_program "$kind"
        ;;
    esac
    bench_watch_end "$out" || e2e_fail "run $run: $kind showed no window '${title[$kind]}'"
    created=$(bench_event "$out" created)
    shown=$(bench_event "$out" shown)
    [ "$run" = 0 ] || echo "$kind $run $start $created $shown" >>"$results"
    # Closed the way a user closes it, and gone before the next start (a second instance
    # would only bring the first forward).
    wine "$E2E_WINE_DIR/wine_watch.exe" close "${title[$kind]}" 2>/dev/null || e2e_fail "run $run: $kind could not be closed"
    local keep=""
    [ "$kind" = notepad ] && keep=$desktop_notepad
    bench_wait_gone "${exe[$kind]}" "$keep" 15 || e2e_fail "run $run: $kind did not end after WM_CLOSE"
}

kinds=(floor vorlix quendra notepad)
for run in $(seq 0 "$runs"); do
    for kind in "${kinds[@]}"; do start_one "$kind" "$run"; done
done

for kind in "${kinds[@]}"; do
    read -r t_min t_med t_max <<<"$(awk -v k="$kind" '$1 == k { print ($5 - $3) / 1000 }' "$results" | bench_spread)"
    read -r _ c_med _ <<<"$(awk -v k="$kind" '$1 == k { print ($4 - $3) / 1000 }' "$results" | bench_spread)"
    median[$kind]=$t_med
    printf '%-8s start to main window shown: min %s, median %s, max %s ms (median to the window made: %s ms)\n' \
        "$kind:" "$t_min" "$t_med" "$t_max" "$c_med"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", a / b }'; }
printf 'over %d runs each (%s before, %s after); against the plain Win32 window: vorlix %s, quendra %s, Notepad %s\n' \
    "$runs" "$load_before" "$(bench_load)" "$(ratio "${median[vorlix]}" "${median[floor]}")" \
    "$(ratio "${median[quendra]}" "${median[floor]}")" "$(ratio "${median[notepad]}" "${median[floor]}")"
