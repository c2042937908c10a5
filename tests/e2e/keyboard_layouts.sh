#!/usr/bin/env bash
# Keyboard layouts: the default hotkey, Control+C and Control+V find their letters in any
# group of the layout, also while a group without Latin letters is active (us,ru with its
# second group locked, as the user's toggle leaves it; ru,us, which starts in its Cyrillic
# group); a layout that has no z in any group refuses the default hotkey with the
# registration message, and with a hotkey that registers says at once that Control+C cannot
# be typed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- mousepad aspell dbus-run-session setxkbmap

[ -x "${E2E_KEY_GROUP:-}" ] || e2e_fail "E2E_KEY_GROUP is not built"
# layout variant group expectation
cases=(
    "de - 0 checks"
    "fr - 0 checks"
    "us dvorak 0 checks"
    "us,ru - 1 checks"
    "ru,us - 0 checks"
    "ru - 0 refused"
    "ru - 0 untyped"
)
i=$(e2e_suggestion_index teh the)
[ -n "$i" ] || e2e_fail "Aspell has no suggestion 'the' for 'teh'"
for c in "${cases[@]}"; do
    read -r layout variant group expect <<<"$c"
    if [ "$variant" = - ]; then setxkbmap -layout "$layout"; else setxkbmap -layout "$layout" -variant "$variant"; fi
    [ "$("$E2E_KEY_GROUP" "$group")" = "$group" ] || e2e_fail "$layout: group $group could not be made active"
    e2e_log "layout $layout ${variant#-}, group $group"
    # No key in the settings: the default comes from the layout.
    printf '[Quendra]\nHotKeyRequiresWinKey=1\nFirstTimeRun=0\n' >"$E2E_PROG_DIR/vorlix.ini"
    # A hotkey every layout has (Control+F6): the press comes, Control+C cannot be typed.
    [ "$expect" = untyped ] &&
        printf '[Quendra]\nHotKeyRequiresControl=1\nHotKeyRequiresWinKey=0\nHotKeyScanCode=117\nFirstTimeRun=0\n' >"$E2E_PROG_DIR/vorlix.ini"
    e2e_start_editor "teh cat sat"
    e2e_start_program vorlix
    if [ "$expect" = refused ]; then
        # The message box comes while the main window opens: "Could not register hotkey
        # (already in use?)." in the application's box.
        box=$(e2e_wait_window '^Vorlix$' 15) || e2e_fail "$layout: no message that the hotkey is refused"
        e2e_screenshot "$E2E_ARTIFACTS/refused-$layout.png"
        e2e_activate "$box" || true
        xdotool key Return
        e2e_wait_no_window '^Vorlix$' 5 || e2e_fail "$layout: the message did not close"
        e2e_wait_window '^Vorlix 4\.1$' 15 >/dev/null || e2e_fail "$layout: no main window"
    elif [ "$expect" = untyped ]; then
        main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "$layout: no main window"
        e2e_editor_select_all
        xdotool key ctrl+F6
        # At once, not after the copy wait (30 s) runs out.
        box=$(e2e_wait_window '^Vorlix$' 10) || e2e_fail "$layout: no message that Control+C cannot be typed"
        e2e_screenshot "$E2E_ARTIFACTS/untyped-$layout.png"
        e2e_activate "$box" || true
        xdotool key Return
        e2e_wait_no_window '^Vorlix$' 5 || e2e_fail "$layout: the message did not close"
        e2e_wait_title "$main" "Vorlix 4.1" 5 || e2e_fail "$layout: the title does not say the check ended"
        text=$(e2e_wait_editor_text "teh cat sat")
        [ "$text" = "teh cat sat" ] || e2e_fail "$layout: editor holds '$text'"
    else
        main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "$layout: no main window"
        e2e_editor_select_all
        xdotool key super+z
        dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "$layout: the check dialog did not appear"
        e2e_activate "$dialog" || e2e_fail "$layout: the check dialog could not be activated"
        e2e_choose_suggestion "$i" 1
        e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "$layout: the check dialog stayed open"
        e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "$layout: the cycle did not finish"
        text=$(e2e_wait_editor_text "the cat sat")
        [ "$text" = "the cat sat" ] || e2e_fail "$layout: editor holds '$text'"
        [ "$("$E2E_KEY_GROUP")" = "$group" ] || e2e_fail "$layout: group $group was not active throughout"
    fi
    kill -TERM "$E2E_PROGRAM_PID"
    e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "$layout: the program did not end"
done
e2e_log "PASS"
