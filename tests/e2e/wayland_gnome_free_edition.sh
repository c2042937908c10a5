#!/usr/bin/env bash
# The free edition on headless mutter: the trigger command (what the program's GNOME
# keybinding runs) on a selection in native gedit opens Aspell's check screen in a native
# terminal (foot), the answers are typed there through Mutter's RemoteDesktop session, and
# the corrected text lands in gedit, which gets the focus back when the terminal closes.
# (foot ends with a floating-point exception on headless kwin 5.27, so not there.)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell foot gsettings
e2e_setup
wl_start_mutter
wl_install_program quendra

original="Ths line has misteaks."
expected="This line has mistakes."
: >"$WL_DIR/run/quendra-roles-told" # no window list on GNOME: told once per session, here already
wl_own "$WL_UID:$WL_UID" "$WL_DIR/run/quendra-roles-told"
wl_start_program quendra
e2e_wait_until 10 wl_marks_above dialog-mapped 0 || e2e_fail "the main window did not appear"
file=$(wl_text_file "$original")
wl_start_gedit "$file"
wl_wait_gnome_editor "$original"

wl_run "$E2E_PROG_DIR/quendra" --check || e2e_fail "the trigger command failed"
wl_wait_aspell || {
    tail -n 8 "$WL_DIR/quendra-timing.log" "$WL_DIR/quendra-trace.log" >&2 || true
    e2e_fail "Aspell's check screen did not start"
}
# Aspell numbers its suggestions from 1 in its own order.
wl_aspell_answer gnome "$(($(e2e_suggestion_index Ths This) + 1))"
wl_aspell_answer gnome "$(($(e2e_suggestion_index misteaks mistakes) + 1))"
e2e_wait_until 15 e2e_not_running "$WL_ASPELL_PID" || e2e_fail "Aspell did not end"
# Keys typed while the program types its Control+V (both through Mutter's RemoteDesktop, on
# one keyboard state) can release its Control: gedit then gets a plain v or nothing pasted.
wl_wait_mark paste-key 0 15 || e2e_fail "the program did not paste"
wl_wait_until 15 wl_saved_is gnome "$file" "$expected" || {
    tail -n 12 "$WL_DIR/quendra-trace.log" >&2 || true
    e2e_fail "gedit holds \"$(cat "$file")\", not \"$expected\""
}
for line in "Hotkey push detected" "Calling spellCheckClipboard" "pasting fixed back"; do
    grep -qF "$line" "$WL_DIR/quendra-trace.log" || e2e_fail "the trace lacks '$line'"
done
e2e_log "PASS"
