#!/usr/bin/env bash
# On headless kwin with native gedit: the trigger command (as a key binding of the user's
# own would run it) checks the selection of the window in front; the hotkey changed in the
# main window moves KDE's shortcut (the new one checks, the old one is free); a press with
# nothing selected (the shortcut run over D-Bus, a press without a release) types the copy,
# claims nothing and pastes nothing, so the clipboard is kept. kwin's record of the active
# window: a check with a dialog makes it active and then gedit again, a correct text's
# check changes nothing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell wl-paste
e2e_setup
wl_start_kwin
wl_install_program vorlix

original="A smal test of the trigger."
expected="A small test of the trigger."
wl_start_program vorlix
wl_kde_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1'"
file=$(wl_text_file "$original")
wl_start_gedit "$file"
wl_wait_active "$(basename "$file")" || e2e_fail "gedit did not come to the front"

wl_keys kde ctrl+a
wl_kde_watch_active "$E2E_TMP/active-dialog"
wl_run "$E2E_PROG_DIR/vorlix" --check || e2e_fail "the trigger command failed"
wl_kde_wait_window "Spell Check" 15 || e2e_fail "the trigger command started no check: $(wl_kde_titles | tr '\n' '|')"
wl_wait_active "Spell Check" || e2e_fail "the check dialog is not in front"
i=$(e2e_suggestion_index smal small)
keys=(tab)
for n in $(seq 0 "$i"); do keys+=(down); done
wl_keys kde "${keys[@]}" return
wl_kde_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open"
wl_wait_active "$(basename "$file")" || e2e_fail "gedit is not in front after the check"
wl_wait_until 10 wl_saved_is kde "$file" "$expected" || e2e_fail "gedit holds \"$(cat "$file")\", not \"$expected\""
[ "$(wl_clipboard)" = "$expected" ] || e2e_fail "the clipboard holds '$(wl_clipboard)', not the corrected text"
changes=$(wl_kde_active_changes "$E2E_TMP/active-dialog")
[ "$(wc -l <<<"$changes")" = 2 ] && [ "$(head -1 <<<"$changes")" = "Spell Check" ] &&
    tail -1 <<<"$changes" | grep -q -- "$(basename "$file")" || e2e_fail "kwin activated: $(tr '\n' '|' <<<"$changes")"

# The hotkey changed to Control+F6 in the main window: Control ticked, WinKey cleared, Change.
# (kwin holds Control+F7 itself, for its window overview.)
action="['vorlix', 'check', 'Vorlix', 'Check spelling']"
shortcut() {
    wl_run gdbus call --session --dest org.kde.kglobalaccel --object-path /kglobalaccel \
        --method org.kde.KGlobalAccel.shortcut "$action" 2>/dev/null
}
[ "$(shortcut)" = "([268435546],)" ] || e2e_fail "KDE's shortcut for the check is $(shortcut), not Meta+Z"
wl_kde_activate "Vorlix 4.1" || wl_kde_activate "Checking Finished" || e2e_fail "the main window could not be brought forward"
wl_keys kde ctrl+f6 tab tab space tab tab space tab space
shortcut_is() { [ "$(shortcut)" = "$1" ]; }
e2e_wait_until 10 shortcut_is "([83886133],)" || e2e_fail "KDE's shortcut is $(shortcut), not Control+F6"
[ "$(wl_run "$WL_TOOL" kde hotkey othertest meta+z 2>/dev/null | head -1)" = registered ] ||
    e2e_fail "Meta+Z is still taken after the change"
wl_kde_activate "$(basename "$file")" || e2e_fail "gedit could not be brought back"
wl_keys kde ctrl+a
finished=$(wl_marks paste-key)
wl_kde_watch_active "$E2E_TMP/active-clean"
wl_keys kde ctrl+f6
wl_wait_mark paste-key "$finished" 15 || e2e_fail "Control+F6 did not check"
wl_kde_has_window "Spell Check" && e2e_fail "a check dialog opened for a correct text"
wl_wait_until 10 wl_saved_is kde "$file" "$expected" || e2e_fail "gedit holds \"$(cat "$file")\" after a check of a correct text"
changes=$(wl_kde_active_changes "$E2E_TMP/active-clean")
[ -z "$changes" ] || e2e_fail "a correct text's check made active: $(tr '\n' '|' <<<"$changes")"

# Nothing selected: the press waits for a copy that does not come.
wl_keys kde ctrl+end
copies=$(wl_marks copy-key)
pastes=$(wl_marks paste-key)
# The shortcut run over D-Bus, as KDE's settings run it: a press with no key release.
wl_run gdbus call --session --dest org.kde.kglobalaccel --object-path /component/vorlix \
    --method org.kde.kglobalaccel.Component.invokeShortcut check >/dev/null || e2e_fail "KDE did not run the shortcut"
wl_wait_mark copy-key "$copies" 10 || e2e_fail "the press typed no copy"
wl_kde_wait_window "Checking Spelling" 10 || e2e_fail "the title does not say the press waits for its copy"
[ "$(wl_clipboard)" = "$expected" ] || e2e_fail "a press with nothing selected left '$(wl_clipboard)' on the clipboard"
[ "$(wl_marks paste-key)" = "$pastes" ] || e2e_fail "a press with nothing selected pasted"
wl_file_is "$file" "$expected" || e2e_fail "gedit's file changed to \"$(cat "$file")\""
e2e_log "PASS"
