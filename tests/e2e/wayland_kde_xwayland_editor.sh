#!/usr/bin/env bash
# The full edition on its Wayland backend under kwin with XWayland (as a Plasma session runs)
# checks a selection in an X11 gedit: plasma window management lists and brings back the X
# window, kwin's fake input types into it through XWayland, data-control sees its copy.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell wl-paste Xwayland gedit xwininfo
e2e_setup
wl_start_kwin --xwayland
wl_use_kwin_xwayland
wl_install_program vorlix

original="Ths sentense is in an old window."
expected="This sentence is in an old window."
file=$(wl_text_file "$original")
wl_spawn env GDK_BACKEND=x11 gedit --standalone "$file" >"$(wl_log gedit)" 2>&1
wl_wait_active "$(basename "$file")" || e2e_fail "the X11 gedit did not come to the front"
wl_run xwininfo -root -tree 2>/dev/null | grep -qF "$(basename "$file")" || e2e_fail "gedit's window is not an X11 one"
wl_start_program vorlix
wl_kde_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1': $(wl_kde_titles | tr '\n' '|')"
grep -q 'Linux desktop: Wayland (data-control, kwin fake input' "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "not the Wayland desktop: $(grep 'Linux desktop' "$WL_DIR/vorlix-trace.log")"
wl_kde_activate "$(basename "$file")" || e2e_fail "gedit could not be brought back"

wl_keys kde ctrl+a
wl_keys kde meta+z
wl_kde_wait_window "Spell Check" 15 || e2e_fail "the check dialog did not appear: $(wl_kde_titles | tr '\n' '|')"
wl_wait_active "Spell Check" || e2e_fail "the check dialog is not in front"
first=1
for pair in "Ths This" "sentense sentence"; do
    read -r word fix <<<"$pair"
    i=$(e2e_suggestion_index "$word" "$fix")
    [ -n "$i" ] || e2e_fail "Aspell has no suggestion '$fix' for '$word'"
    keys=()
    if [ "$first" = 1 ]; then keys+=(tab); fi
    for n in $(seq 0 "$i"); do keys+=(down); done
    wl_keys kde "${keys[@]}" return
    first=0
done
wl_kde_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open after the last misspelling"
wl_kde_wait_window "Checking Finished" 10 || e2e_fail "the title does not say the check finished"
wl_wait_active "$(basename "$file")" || e2e_fail "gedit is not in front after the check"
# The program's Control+V is typed by then (it marks it first); a save typed during it would
# share kwin's one modifier state with it.
wl_wait_mark paste-key 0 10 || e2e_fail "the program did not paste"
wl_wait_until 10 wl_saved_is kde "$file" "$expected" || e2e_fail "gedit holds \"$(cat "$file")\", not \"$expected\""
[ "$(wl_clipboard)" = "$expected" ] || e2e_fail "the clipboard holds '$(wl_clipboard)', not the corrected text"
# The paste waited for X's input focus to be in the X11 window (kwin frames it).
[ "$(wl_marks x-focus)" -gt 0 ] || e2e_fail "the paste did not wait for X's focus in the X11 window"
e2e_log "PASS"
