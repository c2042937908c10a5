#!/usr/bin/env bash
# Benchmark under Wine: from starting an edition (wine start, as a user's double-click
# would) to its main window shown, in a prefix whose Wine services already run. Each run
# ends the program in order before the next.
#   bash tests/e2e/bench/wine_startup.sh [runs] [edition]   (after bash scripts/build.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
export E2E_WINE_DIR=${E2E_WINE_DIR:-$root/build/e2e-wine} E2E_WINDOWS=${E2E_WINDOWS:-$root/build/windows}
source "$root/tests/e2e/wine/lib.sh"
runs=${1:-21}
edition=${2:-vorlix}
case $edition in vorlix) title="Vorlix 4.1" ;; quendra) title="Quendra 4.2" ;; *) e2e_fail "no edition $edition" ;; esac
[ -f "$E2E_WINE_DIR/prefix/ready" ] || bash "$root/tests/e2e/wine/prefix_setup.sh"
wine_require
wine_setup
wine_unpack "$edition"
wine_write_settings "$edition" 0
# Wine's own services (explorer, the clipboard bridge) start with the first program: Notepad.
wine_start_notepad "warm" warm
now_us() { echo $(($(date +%s%N) / 1000)); }

results="$E2E_TMP/results"
: >"$results"
for run in $(seq 1 "$runs"); do
    watch="$E2E_TMP/watch-$run"
    wine "$E2E_WINE_DIR/winprobe.exe" --wait 30 --every 2 --time title "$title" >"$watch.out" 2>"$watch.err" &
    watcher=$!
    for i in $(seq 1 200); do grep -q polling "$watch.err" && break; sleep 0.01; done
    grep -q polling "$watch.err" || e2e_fail "run $run: the watcher did not start"
    started=$(now_us)
    wine_start_program "$edition"
    wait "$watcher" || e2e_fail "run $run: no main window ($(cat "$watch.err"))"
    shown=$(head -1 "$watch.out")
    echo "$run $(((shown - started) / 1000)).$(((shown - started) % 1000 / 100))" >>"$results"
    main=$(wine_activate_main "$title")
    xdotool key alt+F4
    wine_wait_program_gone "$edition.exe" 10 || e2e_fail "run $run: the program did not end"
done

awk -v e="$edition" '
function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ n++; ms[n] = $2; all = all sprintf(" %s", $2); if (n == 1 || $2 < lo) lo = $2; if ($2 > hi) hi = $2 }
END {
    printf "runs (ms):%s\n", all
    printf "median over %d runs, %s under Wine:\n", n, e
    printf "  start (wine start) to the main window shown: %.1f ms (min %.1f, max %.1f)\n", median(ms, n), lo, hi
}' "$results"
