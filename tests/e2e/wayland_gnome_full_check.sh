#!/usr/bin/env bash
# The full edition on headless mutter into native gedit: keys and clipboard through Mutter's
# RemoteDesktop session, the hotkey as the program's own GNOME custom keybinding whose
# command (the trigger command) starts the check; two fixes among accented words, the
# corrected text in the editor; a press with nothing selected keeps the clipboard; the
# binding is gone after an orderly exit and the user's own binding is still there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell gsettings
e2e_setup
wl_start_mutter
wl_install_program vorlix

# The user's own custom keybinding, which the program must leave alone.
media=org.gnome.settings-daemon.plugins.media-keys
base=/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings
wl_gsettings set "$media.custom-keybinding:$base/custom0/" binding '<Control><Alt>t'
wl_gsettings set "$media" custom-keybindings "['$base/custom0/']"
# No window list on GNOME: the program says so once per session; told already here.
: >"$WL_DIR/run/vorlix-roles-told"
wl_own "$WL_UID:$WL_UID" "$WL_DIR/run/vorlix-roles-told"

wl_start_program vorlix
roles='Linux desktop: Wayland (Mutter RemoteDesktop, Mutter RemoteDesktop, no window list, GNOME custom keybinding)'
e2e_wait_until 20 grep -qF "$roles" "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the roles are not GNOME's: $(grep 'Linux desktop' "$WL_DIR/vorlix-trace.log" || true)"
e2e_wait_until 10 wl_marks_above dialog-mapped 0 || e2e_fail "the main window did not appear"
grep -qF 'the checked window is not brought back by the program' "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the program did not say that GNOME gives it no window list"
grep -qF 'gnome-extensions enable vorlix-windows@vorlix.example.com' "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the program did not say how to enable its Shell extension"

# The binding: added beside the user's, Super+Z, running the trigger command.
list=$(wl_gsettings get "$media" custom-keybindings)
[ "$list" = "['$base/custom0/', '$base/vorlix/']" ] || e2e_fail "the custom keybindings are $list"
[ "$(wl_gsettings get "$media.custom-keybinding:$base/vorlix/" binding)" = "'<Super>z'" ] ||
    e2e_fail "the program's binding is $(wl_gsettings get "$media.custom-keybinding:$base/vorlix/" binding)"
command=$(wl_gsettings get "$media.custom-keybinding:$base/vorlix/" command)
[ "$command" = "\"'$E2E_PROG_DIR/vorlix' --check\"" ] || e2e_fail "the binding runs $command"

original="Ths naïve café has a sentense."
expected="This naïve café has a sentence."
file=$(wl_text_file "$original")
wl_start_gedit "$file"
# The keyboard reaches gedit once Control+A and Control+C there copy its text; all of it
# stays selected.
wl_wait_gnome_editor "$original"

# What the binding runs when Super+Z is pressed (gnome-settings-daemon does not run here).
dialogs=$(wl_marks dialog-mapped)
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_wait_mark dialog-mapped "$dialogs" 15 || e2e_fail "the check dialog did not appear"
i=$(e2e_suggestion_index Ths This)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
choose() { # INDEX [TAB]: Tab to the suggestions (unless TAB is 0), Down to it, Enter for Change
    local keys=() n
    if [ "${2:-1}" = 1 ]; then keys+=(tab); fi
    for n in $(seq 0 "$1"); do keys+=(down); done
    wl_keys gnome "${keys[@]}" return
}
pastes=$(wl_marks paste-key)
choose "$i"
wl_keys gnome alt+s
wl_keys gnome alt+s
choose "$(e2e_suggestion_index sentense sentence)" 0
wl_wait_mark paste-key "$pastes" 10 || e2e_fail "the program did not paste"
wl_wait_until 10 wl_saved_is gnome "$file" "$expected" || e2e_fail "gedit holds \"$(cat "$file")\", not \"$expected\""

# Nothing selected: the press waits for a copy that does not come; nothing is claimed or
# pasted meanwhile, and the clipboard still holds what it held.
wl_keys gnome ctrl+end
copies=$(wl_marks copy-key)
pastes=$(wl_marks paste-key)
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_wait_mark copy-key "$copies" 10 || e2e_fail "the press typed no copy"
kept=$(wl_run "$WL_TOOL" gnome read) || e2e_fail "the clipboard could not be read"
[ "$kept" = "$expected" ] || e2e_fail "a press with nothing selected left \"$kept\" on the clipboard"
[ "$(wl_marks paste-key)" = "$pastes" ] || e2e_fail "a press with nothing selected pasted"

# An orderly exit removes the program's binding and keeps the user's.
kill -TERM "$E2E_PROGRAM_PID"
e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "the program did not end when asked"
list=$(wl_gsettings get "$media" custom-keybindings)
[ "$list" = "['$base/custom0/']" ] || e2e_fail "after the exit the custom keybindings are $list"
[ "$(wl_gsettings get "$media.custom-keybinding:$base/custom0/" binding)" = "'<Control><Alt>t'" ] ||
    e2e_fail "the user's own binding changed"
e2e_log "PASS"
