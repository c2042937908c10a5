#!/usr/bin/env bash
# The full edition on a real X server with a window manager, a real editor and real Aspell:
# first run, the hotkey on a selection with misspellings, the check dialog, chosen
# suggestions, Change, the corrected text in the editor and on the clipboard.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin --first-run vorlix -- mousepad xclip import aspell dbus-run-session

# Accented words (which the English dictionary does not know: they are skipped) among
# the misspellings: they come back intact, and the later replacements only land right if
# positions count the UTF-8 bytes.
original="Ths naïve café has a sentense with misteaks."
expected="This naïve café has a sentence with mistakes."
e2e_start_editor "$original"

# First run: no settings file; the first-run help follows the main window.
e2e_start_program vorlix
help=$(e2e_wait_window '^First time user help\.$' 15) || e2e_fail "the first-run help did not appear"
main=$(e2e_wait_window '^Vorlix 4\.1$' 5) || e2e_fail "no main window titled 'Vorlix 4.1'"
e2e_activate "$help" || true
xdotool key Return
e2e_wait_no_window '^First time user help\.$' 5 || e2e_fail "the first-run help did not close"
e2e_activate "$main" || e2e_fail "the main window could not be activated"
e2e_screenshot "$E2E_ARTIFACTS/main-window.png"

# Super+Z on the whole text.
e2e_editor_select_all
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "the check dialog did not appear"
e2e_wait_title "$main" "Checking Spelling" 5 || e2e_fail "the title does not say the check runs"
e2e_screenshot "$E2E_ARTIFACTS/check-dialog.png"

e2e_activate "$dialog" || e2e_fail "the check dialog could not be activated"
i=$(e2e_suggestion_index Ths This)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'This' for 'Ths'"
e2e_choose_suggestion "$i" 1
e2e_screenshot "$E2E_ARTIFACTS/check-dialog-accented-word.png"
e2e_skip_word "$dialog" # "naïve"
e2e_skip_word "$dialog" # "café"
i=$(e2e_suggestion_index sentense sentence)
e2e_choose_suggestion "$i" 0
i=$(e2e_suggestion_index misteaks mistakes)
e2e_choose_suggestion "$i" 0
e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog stayed open after the last misspelling"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the title does not say the check finished"

text=$(e2e_wait_editor_text "$expected")
[ "$text" = "$expected" ] || e2e_fail "editor holds '$text', expected '$expected'"
e2e_log "editor text: $text"

# The program owns the clipboard now and serves the corrected text in every text form.
clip=$(timeout 5 xclip -o -selection clipboard -t UTF8_STRING)
[ "$clip" = "$expected" ] || e2e_fail "clipboard (UTF8_STRING) holds '$clip'"
targets=$(timeout 5 xclip -o -selection clipboard -t TARGETS)
for t in TARGETS UTF8_STRING STRING; do
    grep -qx "$t" <<<"$targets" || e2e_fail "clipboard targets lack $t: $targets"
done
latin1=$(timeout 5 xclip -o -selection clipboard -t STRING | iconv -f ISO-8859-1 -t UTF-8)
[ "$latin1" = "$expected" ] || e2e_fail "clipboard (STRING, Latin-1) holds '$latin1'"

# The status title returns to the product title by itself.
e2e_wait_title "$main" "Vorlix 4.1" 10 || e2e_fail "the title did not return to 'Vorlix 4.1'"

# Closing on a first run asks first: OK keeps the program, Cancel lets it end.
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key alt+F4
confirm=$(e2e_wait_window '^Help for first time users$' 10) || e2e_fail "no close confirmation on a first run"
e2e_screenshot "$E2E_ARTIFACTS/close-confirmation.png"
e2e_activate "$confirm" || true
xdotool key Return
e2e_wait_no_window '^Help for first time users$' 5 || e2e_fail "the confirmation did not close on OK"
# The program has handled OK once its window menu opens: it is still running then.
e2e_window_menu_roundtrip "$main" Vorlix
kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || e2e_fail "OK in the close confirmation ended the program"
xdotool key alt+F4
confirm=$(e2e_wait_window '^Help for first time users$' 10) || e2e_fail "no close confirmation the second time"
e2e_activate "$confirm" || true
xdotool key Escape
e2e_wait_exit "$E2E_PROGRAM_PID" 5 || e2e_fail "Cancel in the close confirmation did not end the program"
[ "$(e2e_setting vorlix FirstTimeRun)" = 0 ] || e2e_fail "FirstTimeRun is not 0 after the first run"
[ "$(e2e_setting vorlix HotKeyRequiresWinKey)" = 1 ] || e2e_fail "the default hotkey was not saved"
[ "$(e2e_setting vorlix HotKeyScanCode)" = 90 ] || e2e_fail "the default key Z (90) was not saved"
e2e_log "PASS"
