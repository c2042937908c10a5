#!/usr/bin/env bash
# kwin with the Dvorak layout in its own settings (kxkbrc), the program's environment naming
# none: the copy and paste keys are found in the keymap kwin announces for its seat, so the
# Meta+Z press copies the selection from native gedit and pastes the correction back. With
# US key codes the press would type Control+J and Control+period there. Then the layout is
# changed back to US in KDE's settings while the program runs, and it follows.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell
e2e_setup
wl_setup
printf '[Layout]\nLayoutList=us\nVariantList=dvorak\nUse=true\n' >"$WL_DIR/home/.config/kxkbrc"
wl_own "$WL_UID:$WL_UID" "$WL_DIR/home/.config/kxkbrc"
wl_start_kwin
wl_install_program vorlix
WL_USER_ENV+=(WL_TOOL_LAYOUT=us+dvorak)

original="Ths layout moves the keys."
expected="This layout moves the keys."
file=$(wl_text_file "$original")
wl_start_gedit "$file"
wl_wait_active "$(basename "$file")" || e2e_fail "gedit did not come to the front"
wl_start_program vorlix
wl_kde_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1'"
grep -qF "Keys are read in the seat's keymap" "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the keys are not read in kwin's keymap: $(grep 'Keys are read' "$WL_DIR/vorlix-trace.log" || true)"
wl_kde_activate "$(basename "$file")" || e2e_fail "gedit could not be brought back"

wl_keys kde ctrl+a meta+z
wl_kde_wait_window "Spell Check" 15 || e2e_fail "the press started no check (the copy key missed): $(wl_kde_titles | tr '\n' '|')"
wl_wait_active "Spell Check" || e2e_fail "the check dialog is not in front"
i=$(e2e_suggestion_index Ths This)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
keys=(tab)
for n in $(seq 0 "$i"); do keys+=(down); done
wl_keys kde "${keys[@]}" return
wl_kde_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open"
wl_wait_active "$(basename "$file")" || e2e_fail "gedit is not in front after the check"
wl_wait_until 10 wl_saved_is kde "$file" "$expected" || e2e_fail "gedit holds \"$(cat "$file")\", not \"$expected\""

# The layout changed back to US in KDE's settings, as its keyboard settings page does it
# (kxkbrc, then the reload signal): the program follows kwin's new keymap, and a second
# check copies and pastes with the US keys. With the Dvorak keys kept it would type
# Control+I and Control+E.
printf '[Layout]\nLayoutList=us\nVariantList=\nUse=true\n' >"$WL_DIR/home/.config/kxkbrc"
wl_own "$WL_UID:$WL_UID" "$WL_DIR/home/.config/kxkbrc"
wl_run gdbus emit --session --object-path /Layouts --signal org.kde.keyboard.reloadConfig ||
    e2e_fail "the reload signal could not be sent"
e2e_wait_until 10 grep -qF "Keys are read in the seat's keymap (English (US))" "$WL_DIR/vorlix-trace.log" ||
    e2e_fail "the program did not follow kwin's new keymap: $(grep 'Keys are read' "$WL_DIR/vorlix-trace.log")"
WL_USER_ENV=("${WL_USER_ENV[@]/WL_TOOL_LAYOUT=us+dvorak/WL_TOOL_LAYOUT=}")
wl_keys kde ctrl+a
wl_type kde "Teh layout changed."
wl_keys kde ctrl+a
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_kde_wait_window "Spell Check" 15 || e2e_fail "no check after the layout change (the copy key missed)"
wl_wait_active "Spell Check" || e2e_fail "the check dialog is not in front"
i=$(e2e_suggestion_index Teh The)
keys=(tab)
for n in $(seq 0 "$i"); do keys+=(down); done
wl_keys kde "${keys[@]}" return
wl_kde_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open"
wl_wait_active "$(basename "$file")" || e2e_fail "gedit is not in front after the second check"
wl_wait_until 10 wl_saved_is kde "$file" "The layout changed." || e2e_fail "gedit holds \"$(cat "$file")\", not \"The layout changed.\""
e2e_log "PASS"
