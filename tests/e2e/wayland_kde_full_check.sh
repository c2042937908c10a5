#!/usr/bin/env bash
# The full edition on headless kwin into native kwrite: Meta+Z on a selection with two
# misspellings and accented words, the check dialog in front, chosen suggestions, the
# corrected text in the editor and on the clipboard. (kwrite copies the line the cursor is
# on when nothing is selected, so the press with nothing selected is tested with gedit.)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wl_kde_gnome_lib.sh"
e2e_require aspell wl-paste
e2e_setup
wl_start_kwin
wl_install_program vorlix

original="Ths naïve café has a sentense."
expected="This naïve café has a sentence."
file=$(wl_text_file "$original")
wl_start_kwrite "$file"
wl_wait_active "$(basename "$file")" || e2e_fail "kwrite did not come to the front"
wl_start_program vorlix
wl_kde_wait_window "Vorlix 4.1" 20 || e2e_fail "no main window titled 'Vorlix 4.1': $(wl_kde_titles | tr '\n' '|')"
grep -q 'Linux desktop: Wayland (data-control, kwin fake input, plasma window management, KDE global shortcut)' \
    "$WL_DIR/vorlix-trace.log" || e2e_fail "the roles are not KDE's: $(grep 'Linux desktop' "$WL_DIR/vorlix-trace.log")"
wl_kde_activate "$(basename "$file")" || e2e_fail "kwrite could not be brought back"

wl_keys kde ctrl+a
wl_keys kde meta+z
wl_kde_wait_window "Spell Check" 15 || e2e_fail "the check dialog did not appear: $(wl_kde_titles | tr '\n' '|')"
wl_wait_active "Spell Check" || e2e_fail "the check dialog is not in front"
wl_kde_has_window "Checking Spelling" || e2e_fail "the main window's title does not say the check runs"

choose() { # INDEX [TAB]: Tab to the suggestions (unless TAB is 0), Down to it, Enter for Change
    local keys=() i
    if [ "${2:-1}" = 1 ]; then keys+=(tab); fi
    for i in $(seq 0 "$1"); do keys+=(down); done
    wl_keys kde "${keys[@]}" return
}
i=$(e2e_suggestion_index Ths This)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
choose "$i"
# naïve and café are not in the English dictionary: skipped with Alt+S.
wl_keys kde alt+s
wl_keys kde alt+s
i=$(e2e_suggestion_index sentense sentence)
choose "$i" 0
wl_kde_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open after the last misspelling"
wl_kde_wait_window "Checking Finished" 10 || e2e_fail "the title does not say the check finished"

wl_wait_active "$(basename "$file")" || e2e_fail "kwrite is not in front after the check"
# The paste may land after a save typed at once: the save is repeated until the file has it.
wl_wait_until 10 wl_saved_is kde "$file" "$expected" || e2e_fail "kwrite holds \"$(cat "$file")\", not \"$expected\""
[ "$(wl_clipboard)" = "$expected" ] || e2e_fail "the clipboard holds '$(wl_clipboard)', not the corrected text"

e2e_log "PASS"
