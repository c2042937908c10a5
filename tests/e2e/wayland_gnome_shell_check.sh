#!/usr/bin/env bash
# The full edition on headless GNOME Shell with the program's own Shell extension enabled:
# the window in front (native gedit) comes from the extension's window list and is brought
# back through it after the check dialog; keys and clipboard through Mutter's RemoteDesktop
# session; the fix is pasted into gedit. A correct text's check asks for no window change.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell
e2e_setup
extension="${E2E_BUILD:?E2E_BUILD is not set}/gnome-shell/vorlix-windows@vorlix.example.com"
[ -f "$extension/metadata.json" ] || e2e_fail "the extension is not built at $extension"
# The shell starts in the Overview, which takes the keys: a test extension hides it.
wl_start_gnome_shell "$extension" "$(dirname "$0")/shell-no-overview"
e2e_wait_until 20 wl_bus_has com.example.vorlix.vorlix.Windows ||
    e2e_fail "the extension's window list is not on the session bus: $(grep -i extension "$(wl_log gnome-shell)" | tail -3)"
wl_install_program vorlix

original="Ths text is fine."
expected="This text is fine."
file=$(wl_text_file "$original")
wl_start_gedit "$file"
wl_wait_gnome_editor "$original"
# The extension names gedit's window as the one in front.
focused=$(wl_run gdbus call --session --dest com.example.vorlix.vorlix.Windows \
    --object-path /com/example/vorlix/vorlix/Windows --method com.example.vorlix.Windows.Focused)
windows=$(wl_run gdbus call --session --dest com.example.vorlix.vorlix.Windows \
    --object-path /com/example/vorlix/vorlix/Windows --method com.example.vorlix.Windows.Windows)
id=${focused#(uint64 }
id=${id%,)}
grep -qE "\(uint64 $id, '[^']*text-[0-9]+\.txt[^']*', 'gedit'|\($id, '[^']*text-[0-9]+\.txt[^']*', 'gedit'" <<<"$windows" ||
    e2e_fail "the focused window $focused is not gedit's in $windows"

wl_start_program vorlix
roles='Linux desktop: Wayland (Mutter RemoteDesktop, Mutter RemoteDesktop, GNOME Shell extension, GNOME custom keybinding)'
e2e_wait_until 20 grep -qF "$roles" "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the roles are not these: $(grep 'Linux desktop' "$WL_DIR/vorlix-trace.log" || true)"
! grep -qF 'not brought back' "$WL_DIR/vorlix-trace.log" || e2e_fail "the program says it cannot bring windows back"
e2e_wait_until 10 wl_marks_above dialog-mapped 0 || e2e_fail "the main window did not appear"
# The main window takes the focus when it opens: the extension brings gedit back.
wl_run gdbus call --session --dest com.example.vorlix.vorlix.Windows \
    --object-path /com/example/vorlix/vorlix/Windows --method com.example.vorlix.Windows.Activate "$id" |
    grep -q true || e2e_fail "the extension did not activate gedit"
wl_wait_gnome_editor "$original"

dialogs=$(wl_marks dialog-mapped)
activated=$(wl_marks activated)
pastes=$(wl_marks paste-key)
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_wait_mark dialog-mapped "$dialogs" 15 || e2e_fail "the check dialog did not appear"
i=$(e2e_suggestion_index Ths This)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
keys=(tab)
for n in $(seq 0 "$i"); do keys+=(down); done
wl_keys gnome "${keys[@]}" return
wl_wait_mark paste-key "$pastes" 10 || e2e_fail "the program did not paste"
# gedit was brought back through the extension, not by the compositor on its own.
[ "$(wl_marks activated)" -gt "$activated" ] || e2e_fail "the program did not activate gedit"
[ "$(wl_marks other-front)" = 0 ] || e2e_fail "the program waited for the focus to come back on its own"
wl_wait_until 10 wl_saved_is gnome "$file" "$expected" || e2e_fail "gedit holds \"$(cat "$file")\", not \"$expected\""

# A correct text: no window is asked to the front, gedit keeps the keyboard throughout.
requests=$(wl_marks activate-request)
pastes=$(wl_marks paste-key)
wl_keys gnome ctrl+a
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_wait_mark paste-key "$pastes" 10 || e2e_fail "the correct text's check did not paste"
[ "$(wl_marks activate-request)" = "$requests" ] || e2e_fail "a correct text's check asked the shell to activate a window"
wl_wait_until 10 wl_saved_is gnome "$file" "$expected" || e2e_fail "gedit holds \"$(cat "$file")\" after a correct text's check"
e2e_log "PASS"
