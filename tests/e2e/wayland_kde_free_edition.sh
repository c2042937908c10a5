#!/usr/bin/env bash
# The free edition on headless kwin into native kwrite: kwin runs XWayland, as a Plasma
# session does, so the program's terminal is the X one (foot ends with a floating-point
# exception on headless kwin 5.27). Meta+Z on the selection, Aspell's check screen in front,
# the answers typed there, the corrected text back in kwrite.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell Xwayland xterm
e2e_setup
wl_start_kwin --xwayland

wl_use_kwin_xwayland
wl_install_program quendra

original="Ths line has misteaks."
expected="This line has mistakes."
file=$(wl_text_file "$original")
wl_start_kwrite "$file"
wl_wait_active "$(basename "$file")" || e2e_fail "kwrite did not come to the front"
wl_start_program quendra
wl_kde_wait_window "Quendra 4.2" 20 || e2e_fail "no main window titled 'Quendra 4.2': $(wl_kde_titles | tr '\n' '|')"
# DISPLAY is set, as in a Plasma session: the native desktop still runs.
grep -q 'Linux desktop: Wayland (data-control, kwin fake input' "$WL_DIR/quendra-trace.log" ||
    e2e_fail "not the Wayland desktop: $(grep 'Linux desktop' "$WL_DIR/quendra-trace.log")"
wl_kde_activate "$(basename "$file")" || e2e_fail "kwrite could not be brought back"

wl_keys kde ctrl+a
wl_keys kde meta+z
wl_kde_wait_window "Quendra - Aspell" 15 || e2e_fail "no terminal with Aspell appeared: $(wl_kde_titles | tr '\n' '|')"
wl_wait_active "Quendra - Aspell" || e2e_fail "the terminal is not in front"
wl_wait_aspell || e2e_fail "Aspell's check screen did not start"
wl_aspell_answer kde "$(($(e2e_suggestion_index Ths This) + 1))"
wl_aspell_answer kde "$(($(e2e_suggestion_index misteaks mistakes) + 1))"
wl_kde_wait_no_window "Quendra - Aspell" 15 || e2e_fail "the terminal stayed open"
wl_kde_wait_window "Checking Finished" 10 || e2e_fail "the title does not say the check finished"
wl_wait_active "$(basename "$file")" || e2e_fail "kwrite is not in front after the check"
# The paste may land after a save typed at once: the save is repeated until the file has it.
wl_wait_until 10 wl_saved_is kde "$file" "$expected" || e2e_fail "kwrite holds \"$(cat "$file")\", not \"$expected\""
e2e_log "PASS"
