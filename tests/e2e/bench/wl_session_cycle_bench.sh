#!/usr/bin/env bash
# Benchmark: the full edition's whole cycle on headless kwin or mutter into native gedit, at
# 10 KB and 1 MB of text without misspellings, against a floor measured in the same session
# (the counterpart of wl_cycle_bench.sh, which runs sway):
#   kde    floor: tests/e2e/tools/wl_floor kde, data-control with kwin fake input (its own
#          desktop entry names kwin's restricted interfaces, as the program's does), from its
#          command; program: Meta+Z typed by the floor's process, timed from KGlobalAccel's
#          signal reaching the program (its "hotkey-press" mark; the trip through kwin and
#          kglobalaccel is the desktop's part, logged as "delivery") -> the program has served
#          gedit's paste (its "clipboard-served" mark)
#   gnome  floor: tests/e2e/tools/wl_floor_gnome, Control+C, read, own and serve through a
#          Mutter RemoteDesktop session of its own (the user's keys through a second one);
#          program: its trigger command's request reaching the running instance (the
#          "trigger-request" mark; the custom keybinding that runs the command is GNOME's
#          part) -> the last whole read of its text after Control+V (gedit's paste and
#          mutter's clipboard manager, which reads a new owner's text too, mostly, and its
#          signal does not say who reads), as for the floor
#   gnome-shell  the same on GNOME Shell with the program's Shell extension enabled
# Floor and program alternate in every round; medians over the rounds. Closing lines:
#   ratio <name> <value> limit 1.5 <ok|over>
#   E2E_BIN=build/platform/gtk E2E_WL_TOOL=build/tests/e2e/wl_session_tool E2E_BUILD=build \
#     bash tests/e2e/bench/wl_session_cycle_bench.sh kde|gnome|gnome-shell [rounds]
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../wl_kde_gnome_lib.sh"
source "$(dirname "$0")/wl_bench_lib.sh"
desktop=${1:?kde, gnome or gnome-shell}
rounds=${2:-5}
tools=$(realpath -m "$(dirname "${E2E_WL_TOOL:?E2E_WL_TOOL is not set}")")
e2e_require aspell gedit
e2e_setup
case $desktop in
    kde)
        floor_tool=$tools/wl_floor
        wl_start_kwin
        ;;
    gnome)
        floor_tool=$tools/wl_floor_gnome
        wl_start_mutter
        ;;
    gnome-shell)
        # The program's Shell extension tells the window in front and brings it back.
        floor_tool=$tools/wl_floor_gnome
        extension="${E2E_BUILD:?E2E_BUILD is not set}/gnome-shell/vorlix-windows@vorlix.example.com"
        [ -f "$extension/metadata.json" ] || e2e_fail "the extension is not built at $extension"
        wl_start_gnome_shell "$extension" "$(dirname "$0")/../shell-no-overview"
        e2e_wait_until 20 wl_bus_has com.example.vorlix.vorlix.Windows || e2e_fail "the extension is not on the session bus"
        ;;
    *) e2e_fail "no such desktop: $desktop" ;;
esac
[ -x "$floor_tool" ] || e2e_fail "$floor_tool is not built"
wl_install_program vorlix
cp "$floor_tool" "$WL_DIR/wl_floor"
wl_desktop_entry wl_floor "$WL_DIR/wl_floor"
: >"$WL_DIR/run/vorlix-roles-told" # GNOME's one notice of no window list, told already

# The stopwatch, started in the session: floor_spawn PIPE ANSWERS
floor_spawn() {
    : >"$2.err"
    wl_own "$WL_UID:$WL_UID" "$1" "$2" "$2.err"
    wl_spawn sh -c 'exec "$0" "$1" <"$2" >"$3" 2>>"$3.err"' "$WL_DIR/wl_floor" "$desktop" "$@"
}
wl_bench_floor_start "$WL_DIR" floor_spawn

timing="$WL_DIR/vorlix-timing.log"
# Untimed, after each measured step on GNOME: mutter tells a session nothing of the editor,
# and gedit lays out a pasted megabyte for about 0.3 s; the floor and the program each start
# from an editor at rest (on kwin the selection's wait for all of the text tells it).
rest() { [ "$desktop" = kde ] || e2e_wait_idle "$(pgrep -n -x gedit)" 10 || e2e_fail "gedit did not come to rest"; }
kde_has_window_like() { wl_kde_titles | grep -q -- "$1"; }

wl_start_program vorlix
e2e_wait_until 20 wl_marks_above dialog-mapped 0 || e2e_fail "the main window did not appear"
results="$E2E_TMP/results"
: >"$results"
for size in 10240 1048576; do
    file=$(wl_text_file "$(wl_bench_text "$size")")
    [ "$(stat -c %s "$file")" = "$size" ] || e2e_fail "the text is not $size bytes"
    wl_start_gedit "$file"
    editor=$WL_EDITOR_PID
    name=$(basename "$file")
    if [ "$desktop" = kde ]; then
        e2e_wait_until 30 kde_has_window_like "$name" || e2e_fail "gedit did not open $name"
    else
        # No window list on GNOME: gedit has the keyboard once its whole text is copied.
        ready=0
        for i in $(seq 1 30); do
            printf 'select\nfloor 2000\n' >&8
            floor_lines=$((floor_lines + 2))
            e2e_wait_until 120 floor_answered "$floor_lines" || e2e_fail "the stopwatch did not answer"
            if [ "$(sed -n "${floor_lines}p" "$WL_BENCH_OUT" | awk '{ print $6 }')" = "$size" ]; then
                ready=1 && break
            fi
        done
        [ "$ready" = 1 ] || e2e_fail "gedit did not take the keys (or copy all its text)"
    fi
    for r in $(seq 1 "$rounds"); do
        if [ "$desktop" = kde ]; then wl_kde_activate "$name" || e2e_fail "gedit could not be activated"; fi
        floor_cmd select "$size"
        floor_cmd floor
        [ "$desktop" = kde ] || [ "$(awk '{ print $6 }' <<<"$answer")" = "$size" ] || e2e_fail "the floor copied $answer"
        rest
        total=$(awk '{ print $5 }' <<<"$answer")
        echo "floor $size $total" >>"$results"
        floor_cmd select "$size"
        if [ "$desktop" = kde ]; then
            floor_cmd keys Super_L+z
            typed=$(awk '{ print $2 }' <<<"$answer")
            sent=$(wait_mark "$typed" hotkey-press)
            served=$(wait_mark "$sent" clipboard-served)
            echo "delivery $size $((sent - typed))" >>"$results"
        else
            sent=$(($(date +%s%N) / 1000))
            wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
            sent=$(wait_mark "$sent" trigger-request)
            pasted=$(wait_mark "$sent" paste-key)
            first=$(wait_mark "$pasted" clipboard-served)
            # A second reader (see above) is looked for as long as by the floor: 0.5 s after
            # the first read, then the editor at rest.
            while [ $(($(date +%s%N) / 1000)) -le $((first + 500000)) ]; do sleep 0.05; done
            rest
            served=$(awk -v a="$pasted" -v b="$((first + 500000))" '$2 == "clipboard-served" && $1 >= a && $1 <= b { t = $1 } END { print t }' "$timing")
        fi
        echo "program $size $((served - sent))" >>"$results"
        e2e_log "round $r, $size bytes: floor $((total / 1000)) ms, program $(((served - sent) / 1000)) ms"
    done
    kill "$editor" 2>/dev/null || true
    e2e_wait_until 10 sh -c "! kill -0 $editor 2>/dev/null" || true
done

wl_bench_report "$desktop" "wl_${desktop}_cycle" "$results"
if [ "$desktop" = kde ]; then
    awk '$1 == "delivery" { print $3 }' "$results" | sort -n |
        awk '{ a[NR] = $1 } END { printf "kde hotkey delivery (Meta+Z typed -> the program has the signal, not timed above): median %.1f ms over %d\n", a[int((NR + 1) / 2)] / 1000, NR }'
fi
# The program's marks and trace, to see where its time goes.
if [ -n "${E2E_ARTIFACTS:-}" ]; then cp "$timing" "$WL_DIR/vorlix-trace.log" "$E2E_ARTIFACTS/" 2>/dev/null || true; fi
