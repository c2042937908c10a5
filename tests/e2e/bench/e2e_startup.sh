#!/usr/bin/env bash
# Benchmark: from starting a program to its main window shown (mapped), against a minimal
# GTK 3 window (bench/minimal_gtk_window.cpp) started the same way in the same run, the
# programs and the window in turn in every run; medians over the runs, and the resident
# memory of each idle main window. On Xvfb with openbox. The minimal window is timed both
# without GTK's OpenGL probe, as the programs start GTK, and as GTK starts by default.
# The closing lines read
#   ratio <name> <value> limit <limit> <ok|over>
#   E2E_BIN=build/platform/gtk E2E_BUILD=build bash tests/e2e/bench/e2e_startup.sh [runs]
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
runs=${1:-15}
# Each program's settings are written before its runs, below.
e2e_begin --first-run vorlix quendra
minimal=$(realpath -m "${E2E_BUILD:-$E2E_BIN/../..}/bench/minimal_gtk_window")
[ -x "$minimal" ] || e2e_fail "$minimal is not built"
now_us() { echo $(($(date +%s%N) / 1000)); }
for program in vorlix quendra; do e2e_write_settings "$program" 0; done

title_of() {
    case $1 in
        vorlix) echo 'Vorlix 4\.1' ;;
        quendra) echo 'Quendra 4\.2' ;;
        *) echo 'Minimal GTK window' ;;
    esac
}
# Starts one, waits for its window's mark, records the time and the split, ends it.
#   one_start <name> <run>
one_start() {
    local name=$1 run=$2 timing start pid mapped begun ready created i
    timing="$E2E_TMP/timing-$name-$run.log"
    start=$(now_us)
    case $name in
        vorlix | quendra) e2e_start_program "$name" env VORLIX_TIMING="$timing" ;;
        # Through the same two env processes as the programs (e2e_start_program).
        minimal-nogl) cd "$E2E_TMP" && e2e_spawn env VORLIX_DEBUG="$E2E_TMP/minimal-trace.log" env VORLIX_TIMING="$timing" GDK_GL=disable "$minimal" ;;
        minimal-default) cd "$E2E_TMP" && e2e_spawn env VORLIX_DEBUG="$E2E_TMP/minimal-trace.log" env VORLIX_TIMING="$timing" "$minimal" ;;
    esac
    pid=$E2E_LAST_PID
    e2e_wait_file "$timing" 10 || e2e_fail "$name did not show its window"
    for i in $(seq 1 200); do grep -q dialog-mapped "$timing" && break; sleep 0.01; done
    mapped=$(awk '$2 == "dialog-mapped" { print $1; exit }' "$timing")
    [ -n "$mapped" ] || e2e_fail "$name: no main window mapped"
    echo "$name $(((mapped - start) / 100))" >>"$E2E_TMP/times"
    if [ "$name" != minimal-default ]; then
        begun=$(awk '$2 == "process-start" { print $1; exit }' "$timing")
        ready=$(awk '$2 == "toolkit-ready" { print $1; exit }' "$timing")
        created=$(awk '$2 == "dialog-create" { print $1; exit }' "$timing")
        echo "$(((begun - start) / 100)) $(((ready - begun) / 100)) $(((created - ready) / 100)) $(((mapped - created) / 100))" >>"$E2E_TMP/split-$name"
    fi
    if [ "$run" = "$runs" ]; then
        sleep 2 # idle
        echo "$name $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status") $(awk '/^Pss:/ { s += $2 } END { print s }' "/proc/$pid/smaps_rollup" 2>/dev/null || echo "?")" >>"$E2E_TMP/memory"
    fi
    [ -n "${BENCH_KEEP_TIMING:-}" ] && [ "$name" = vorlix ] && cp "$timing" "$BENCH_KEEP_TIMING"
    kill -TERM "$pid"
    for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
    e2e_wait_no_window "^$(title_of "$name")\$" 5 || true
}

: >"$E2E_TMP/times"
names=(vorlix quendra minimal-nogl minimal-default)
for run in $(seq 1 "$runs"); do
    # A different order every run.
    order=("${names[@]:run%4}" "${names[@]:0:run%4}")
    for name in "${order[@]}"; do one_start "$name" "$run"; done
done

for program in vorlix quendra minimal-nogl; do
    awk -v p="$program" '
    function med(a, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }; return a[int((n + 1) / 2)] / 10 }
    { n++; e[n] = $1; g[n] = $2; a[n] = $3; d[n] = $4 }
    END { printf "%s: medians: exec and loading %.1f ms, GTK and the X connection %.1f ms, until the window is made %.1f ms, making and showing it %.1f ms\n", p, med(e, n), med(g, n), med(a, n), med(d, n) }' "$E2E_TMP/split-$program"
done
awk -v runs="$runs" -v memory="$E2E_TMP/memory" '
function median(name,   n, i, j, t, a) {
    n = 0
    for (i = 1; i <= count; i++) if (k[i] == name) a[++n] = v[i]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function verdict(r, limit) { return r <= limit ? "ok" : "over" }
{ count++; k[count] = $1; v[count] = $2 / 10 }
END {
    while ((getline line < memory) > 0) { split(line, f, " "); rss[f[1]] = f[2]; pss[f[1]] = f[3] }
    nogl = median("minimal-nogl"); dflt = median("minimal-default")
    printf "medians over %d runs in turn: minimal GTK window shown %.1f ms without GL probing, %.1f ms as GTK starts by default\n", runs, nogl, dflt
    split("vorlix quendra", programs, " ")
    for (i = 1; i <= 2; i++) {
        p = programs[i]; m = median(p)
        printf "%s: start to main window shown %.1f ms; ratio %.2f to the minimal window without GL probing, %.2f to GTK by default (limit 1.30)\n", p, m, m / nogl, m / dflt
        printf "%s: idle main window VmRSS %d KB, PSS %s KB; minimal window %d KB; ratio %.2f (limit 1.30)\n", p, rss[p], pss[p], rss["minimal-nogl"], rss[p] / rss["minimal-nogl"]
        lines[++nl] = sprintf("ratio start_%s %.2f limit 1.30 %s", p, m / nogl, verdict(m / nogl, 1.3))
        lines[++nl] = sprintf("ratio start_%s_vs_default_gtk %.2f limit 1.30 %s", p, m / dflt, verdict(m / dflt, 1.3))
        lines[++nl] = sprintf("ratio memory_%s %.2f limit 1.30 %s", p, rss[p] / rss["minimal-nogl"], verdict(rss[p] / rss["minimal-nogl"], 1.3))
    }
    for (i = 1; i <= nl; i++) print lines[i]
}' "$E2E_TMP/times"
