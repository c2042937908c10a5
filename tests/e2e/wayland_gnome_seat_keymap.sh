#!/usr/bin/env bash
# GNOME Shell switched to the Dvorak layout through its input sources while the program
# runs (the program's environment names no layout): the program follows the keymap the
# compositor announces for its seat, and the copy and paste keys it types through Mutter's
# RemoteDesktop session then copy the selection from native gedit and paste the correction
# back. With US key codes it would type Control+J and Control+period there. Without its
# extension the program names the form this shell (43) loads.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell
e2e_setup
# The shell starts in the Overview, which takes the keys: a test extension hides it.
wl_start_gnome_shell "$(dirname "$0")/shell-no-overview"
wl_install_program vorlix
# No window list without the program's extension: the program says so once per session;
# told already here.
: >"$WL_DIR/run/vorlix-roles-told"
wl_own "$WL_UID:$WL_UID" "$WL_DIR/run/vorlix-roles-told"

read_in() { grep -qF "Keys are read in the seat's keymap ($1" "$WL_DIR/vorlix-trace.log"; }
wl_start_program vorlix
e2e_wait_until 20 read_in "English (US)" ||
    e2e_fail "the keys are not read in the shell's keymap: $(grep 'Keys are read' "$WL_DIR/vorlix-trace.log" || true)"
# GNOME Shell 43 runs here: the extension named is its form (the script), not the 45+ one.
grep -qF 'gnome-extensions enable vorlix-windows@vorlix.example.com' "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the program did not name the extension for this shell: $(grep -A3 'gnome-extensions' "$WL_DIR/vorlix-trace.log" || true)"
! grep -qF 'windows45@' "$WL_DIR/vorlix-trace.log" || e2e_fail "the program named the GNOME 45 extension to GNOME 43"
wl_gsettings set org.gnome.desktop.input-sources sources "[('xkb', 'us+dvorak')]" || e2e_fail "gsettings failed"
e2e_wait_until 10 read_in "English (Dvorak)" ||
    e2e_fail "the program did not follow the layout change: $(grep 'Keys are read' "$WL_DIR/vorlix-trace.log" || true)"
WL_USER_ENV+=(WL_TOOL_LAYOUT=us+dvorak)

original="Ths layout moves the keys."
expected="This layout moves the keys."
file=$(wl_text_file "$original")
wl_start_gedit "$file"
wl_wait_gnome_editor "$original"

dialogs=$(wl_marks dialog-mapped)
pastes=$(wl_marks paste-key)
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_wait_mark dialog-mapped "$dialogs" 15 || e2e_fail "the check dialog did not appear (the copy key missed)"
i=$(e2e_suggestion_index Ths This)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
keys=(tab)
for n in $(seq 0 "$i"); do keys+=(down); done
wl_keys gnome "${keys[@]}" return
wl_wait_mark paste-key "$pastes" 10 || e2e_fail "the program did not paste"
wl_wait_until 10 wl_saved_is gnome "$file" "$expected" || e2e_fail "gedit holds \"$(cat "$file")\", not \"$expected\""
e2e_log "PASS"
