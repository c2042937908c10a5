#!/usr/bin/env bash
# Every check dialog of a session opens wholly on the screen, centred as a dialog is, also
# when the window manager saw an earlier one moved away.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- mousepad xwininfo import aspell dbus-run-session

e2e_start_editor "Ths text has misteaks."
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')

# Checks that a window lies on the screen with its centre near the screen's.
check_placement() {
    local id=$1 what=$2 x y w h
    # xwininfo, not xdotool: under a reparenting window manager xdotool adds the frame twice.
    local info
    info=$(xwininfo -id "$id")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    e2e_log "$what at ${x},${y} size ${w}x${h} on ${screen_w}x${screen_h}"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ] ||
        e2e_fail "$what is not wholly on the screen: ${x},${y} ${w}x${h}"
    local dx=$((x + w / 2 - screen_w / 2)) dy=$((y + h / 2 - screen_h / 2))
    [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] || e2e_fail "$what is not centred: off by ${dx},${dy}"
}

for n in 1 2 3; do
    e2e_wait_title "$main" "Vorlix 4.1" 10 || e2e_fail "the title did not come back before check $n"
    e2e_editor_select_all
    xdotool key super+z
    dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "check $n: no check dialog"
    check_placement "$dialog" "check dialog $n"
    # The user drags it to the lower right before closing it.
    xdotool windowmove "$dialog" $((screen_w - 200)) $((screen_h - 150))
    e2e_activate "$dialog" || true
    xdotool key Escape
    e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "check $n: Escape did not close the dialog"
done
e2e_log "PASS"
