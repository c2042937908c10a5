#!/usr/bin/env bash
# kwin set to a layout without Latin letters in any group (Russian alone, in its kxkbrc):
# no key of the compositor's keymap types C or V, and kwin's fake input can only press its
# keys. The program says so once, with what to do; a press says at once that it cannot type
# the copy key, opens no check, pastes nothing and leaves the clipboard as it was; after a
# switch to US the next press checks. Started again without a hotkey in its
# settings, it refuses the default one (from the layout, which has no z) with the message
# X11 gives.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell wl-copy wl-paste
e2e_setup
wl_setup
printf '[Layout]\nLayoutList=ru\nUse=true\n' >"$WL_DIR/home/.config/kxkbrc"
wl_own "$WL_UID:$WL_UID" "$WL_DIR/home/.config/kxkbrc"
wl_start_kwin
wl_install_program vorlix
wl_spawn wl-copy --foreground "kept text"
copier=$E2E_LAST_PID
e2e_wait_until 10 eval '[ "$(wl_clipboard)" = "kept text" ]' || e2e_fail "wl-copy does not serve its text"

file=$(wl_text_file "Ths text stays.")
wl_start_gedit "$file"
wl_wait_active "$(basename "$file")" || e2e_fail "gedit did not come to the front"
wl_start_program vorlix
wl_kde_wait_window "Vorlix" 20 || e2e_fail "no message: $(wl_kde_titles | tr '\n' '|')"
said="The keyboard layout the compositor types with (Russian) has no key for C or V in any of its groups"
e2e_wait_until 10 grep -qF "$said" "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the program did not say that the layout cannot type the copy key: $(cat "$WL_DIR/vorlix-trace.log")"
wl_wait_active "Vorlix" || e2e_fail "the message is not in front"
wl_keys kde return
wl_kde_wait_no_window "Vorlix" 10 || e2e_fail "the message did not close"
wl_kde_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1'"
wl_kde_activate "$(basename "$file")" || e2e_fail "gedit could not be brought back"

# A press (the hotkey in the settings is Meta+Z, which kwin registers by its Qt key): no key
# types C, and the press says so at once, well inside the 30 s the copy is waited for. The
# main window's title comes back, nothing is checked, the clipboard and the document stay.
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_kde_wait_window "Vorlix" 10 ||
    e2e_fail "the press did not say at once that it cannot type the copy key: $(wl_kde_titles | tr '\n' '|')"
wl_kde_has_window "Vorlix 4.1" || e2e_fail "the main window's title is not back: $(wl_kde_titles | tr '\n' '|')"
! wl_kde_has_window "Spell Check" || e2e_fail "a check started"
wl_wait_active "Vorlix" || e2e_fail "the message is not in front"
wl_keys kde return
wl_kde_wait_no_window "Vorlix" 10 || e2e_fail "the message did not close"
kill -0 "$copier" 2>/dev/null || e2e_fail "wl-copy lost the selection to the press"
[ "$(wl_clipboard)" = "kept text" ] || e2e_fail "the clipboard holds '$(wl_clipboard)', not the text it held"
[ "$(cat "$file")" = "Ths text stays." ] || e2e_fail "the document changed"

# The layout switched to US in KDE's settings (kxkbrc, then the reload signal): the next
# press copies, checks and pastes.
printf '[Layout]\nLayoutList=us\nUse=true\n' >"$WL_DIR/home/.config/kxkbrc"
wl_run gdbus emit --session --object-path /Layouts --signal org.kde.keyboard.reloadConfig ||
    e2e_fail "the reload signal could not be sent"
e2e_wait_until 10 grep -qF "Keys are read in the seat's keymap (English (US))" "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the program did not follow kwin's new keymap: $(grep 'Keys are read' "$WL_DIR/vorlix-trace.log")"
wl_kde_activate "$(basename "$file")" || e2e_fail "gedit could not be brought back"
wl_keys kde ctrl+a
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_kde_wait_window "Spell Check" 15 || e2e_fail "no check after the switch to US: $(wl_kde_titles | tr '\n' '|')"
wl_wait_active "Spell Check" || e2e_fail "the check dialog is not in front"
i=$(e2e_suggestion_index Ths This)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
keys=(tab)
for n in $(seq 0 "$i"); do keys+=(down); done
wl_keys kde "${keys[@]}" return
wl_kde_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open"
wl_wait_active "$(basename "$file")" || e2e_fail "gedit is not in front after the check"
wl_wait_until 10 wl_saved_is kde "$file" "This text stays." || {
    tail -n 12 "$WL_DIR/vorlix-timing.log" >&2 || true
    e2e_fail "gedit holds \"$(cat "$file")\", not the checked text"
}

# Russian alone again for the start below.
printf '[Layout]\nLayoutList=ru\nUse=true\n' >"$WL_DIR/home/.config/kxkbrc"
grep -qF "Keys are read in the seat's keymap (Russian)" "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the program's start did not say it reads the keys in kwin's Russian keymap"
wl_run gdbus emit --session --object-path /Layouts --signal org.kde.keyboard.reloadConfig ||
    e2e_fail "the reload signal could not be sent"
e2e_wait_until 10 eval '[ "$(grep -cF "Keys are read in the seat'"'"'s keymap (Russian)" "$WL_DIR/vorlix-trace.log")" -ge 2 ]' ||
    e2e_fail "the program did not follow kwin's keymap back to Russian"
kill -TERM "$E2E_PROGRAM_PID"
e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "the program did not end when asked"

# No key in the settings: the default hotkey comes from the layout, which has no z, and is
# refused with the message X11 gives (the layout's message was told once this session).
printf '[Quendra]\nHotKeyRequiresWinKey=1\nFirstTimeRun=0\n' >"$E2E_PROG_DIR/vorlix.ini"
wl_own "$WL_UID:$WL_UID" "$E2E_PROG_DIR/vorlix.ini"
wl_start_program vorlix
wl_kde_wait_window "Vorlix" 20 || e2e_fail "no message that the default hotkey is refused: $(wl_kde_titles | tr '\n' '|')"
wl_wait_active "Vorlix" || e2e_fail "the hotkey message is not in front"
wl_keys kde return
wl_kde_wait_no_window "Vorlix" 10 || e2e_fail "the hotkey message did not close"
wl_kde_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window after the hotkey message"
e2e_log "PASS"
