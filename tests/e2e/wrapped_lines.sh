#!/usr/bin/env bash
# Several paragraphs, one of them wrapping over many rows of the check dialog's text view:
# every misspelling is found and replaced in place, the line breaks and the other text
# come back untouched.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- mousepad import aspell dbus-run-session

long="This long paragraph keeps going for a while so that the text view has to wrap it over several display lines, and somewhere near the middle there is a wurd that is wrong, after which it goes on for quite some time again before the paragraph finally reaches its last few words and ends here with one more mistke."
original=$'The first line is fine.\n\n'"$long"$'\nThe last line has anothr error.'
expected=$'The first line is fine.\n\n'"${long/wurd/word}"
expected=${expected/mistke/mistake}$'\nThe last line has another error.'
e2e_start_editor "$original"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
e2e_editor_select_all
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "the check dialog did not appear"
e2e_activate "$dialog" || true
first=1
for pair in wurd:word mistke:mistake anothr:another; do
    [ "$pair" = mistke:mistake ] && e2e_screenshot "$E2E_ARTIFACTS/check-dialog-wrapped.png"
    i=$(e2e_suggestion_index "${pair%%:*}" "${pair#*:}")
    [ -n "$i" ] || e2e_fail "Aspell does not suggest ${pair#*:} for ${pair%%:*}"
    e2e_choose_suggestion "$i" "$first"
    first=0
done
e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog stayed open"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the cycle did not finish"
text=$(e2e_wait_editor_text "$expected")
[ "$text" = "$expected" ] || e2e_fail "editor holds:
$text
expected:
$expected"
e2e_log "PASS"
