#!/usr/bin/env bash
# Both editions for a user whose name the ANSI code page cannot hold, unpacked where
# README.txt says (under C:\users\<name>) into a folder named "Prüfung Ωmega": each reads
# its settings file there (the hotkey is Control+Windows+Z from it), checks Notepad's text,
# adds a word to the personal word list in its folder, which the next check honours, and
# writes its settings file back on an orderly end.
# Usage: unicode_user.sh TAG USER: the prefix of the fixture wine_prefix_TAG, made for USER.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
tag=$1 user=$2
WINE_PREFIX_SOURCE=$E2E_WINE_DIR/prefix-$tag WINE_PREFIX_USER=$user
wine_require
wine_setup
[ -d "$WINE_USER_DIR" ] || e2e_fail "the prefix has no user $user: $(ls "$WINEPREFIX/drive_c/users")"

# Control+Windows+Z, and no HotKeyScanCode: the end writes it, so the file was written.
write_settings() {
    printf '[Quendra]\r\nHotKeyRequiresControl=1\r\nHotKeyRequiresAlt=0\r\nHotKeyRequiresShift=0\r\nHotKeyRequiresWinKey=1\r\nFirstTimeRun=0\r\n' \
        >"$WINE_APP_DIR/$1.ini"
}

# An orderly end; the settings file then holds the hotkey it was started with.
end_program() {
    local edition=$1 title=$2
    wine_wait_title "$title" 10 || e2e_fail "$edition's title did not come back"
    wine_activate_main "$title" >/dev/null
    wine_close_main "$title"
    wine_wait_program_gone "$edition.exe" 10 || e2e_fail "$edition did not end"
    [ "$(wine_setting "$edition" HotKeyScanCode)" = 90 ] ||
        e2e_fail "$edition did not write its settings file: $(od -c "$WINE_APP_DIR/$edition.ini" | head)"
    [ "$(wine_setting "$edition" HotKeyRequiresControl)" = 1 ] || e2e_fail "$edition's settings lost Control"
}

expect_added() {
    local pws="$WINE_APP_DIR/en.pws"
    [ -f "$pws" ] || e2e_fail "no personal word list in $WINE_APP_DIR: $(ls "$WINE_APP_DIR")"
    tr -d '\r' <"$pws" | grep -qx Zorblat || e2e_fail "Zorblat is not in $pws: $(cat -A "$pws")"
}

original="Zorblat has misteaks."
expected="Zorblat has mistakes."
correct="Zorblat writes a correct line."

# --- the full edition ---
wine_unpack vorlix "$WINE_USER_DIR/Prüfung Ωmega/Vorlix"
write_settings vorlix
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"
wine_start_notepad "$original" vorlix
wine_editor_select_all
xdotool key ctrl+super+z
wine_wait_check_dialog || e2e_fail "the check dialog did not appear (the Aspell data or the settings were not read)"
wine_wait_stop Zorblat
wine_dialog_button "$WINE_IDC_ADD"
wine_wait_stop misteaks
wine_pick_suggestion mistakes
wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "the dialog stayed open after the last misspelling"
wine_wait_editor_text "$expected" 10
expect_added
# The next check honours the added word: no dialog, the text as it was.
wine_wait_title "Vorlix 4.1" 10 || e2e_fail "the title did not come back after the check"
wine_start_notepad "$correct" vorlix-correct
wine_editor_select_all
xdotool key ctrl+super+z
wine_wait_title "Checking Finished" 15 || e2e_fail "the check of a correct text did not finish by itself"
[ -z "$(xdotool search --name "^$WINE_DIALOG\$" 2>/dev/null)" ] || e2e_fail "the added word was not honoured"
wine_wait_editor_text "$correct" 5
end_program vorlix "Vorlix 4.1"

# --- the free edition: its text goes through the user's temporary folder ---
wine_unpack quendra "$WINE_USER_DIR/Prüfung Ωmega/Quendra"
write_settings quendra
wine_start_program quendra
wine_wait_title "Quendra 4.2" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Quendra 4.2'"
wine_start_notepad "$original" quendra
wine_editor_select_all
xdotool key ctrl+super+z
console=$(e2e_wait_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 20) || e2e_fail "no console window appeared"
screen=$(wine_wait_aspell_word Zorblat) || e2e_fail "Aspell's screen does not show 'Zorblat'"
# The text waits in the user's own temporary folder, under the profile's name.
temp=$(find "$WINE_USER_DIR" -path '*Temp/quendra-*' -type f 2>/dev/null | head -1)
[ -n "$temp" ] || e2e_fail "the text is not in $user's temporary folder: $(find "$WINEPREFIX/drive_c/users" -path '*quendra-*' | head -3)"
wine_activate "$console" "$WINE_CONSOLE_TITLE" || e2e_fail "the console could not be activated"
xdotool key a
screen=$(wine_wait_aspell_word misteaks) || e2e_fail "Aspell did not go on to 'misteaks'"
key=$(wine_aspell_choice "$screen" misteaks mistakes)
[ -n "$key" ] || e2e_fail "Aspell offers no 'mistakes' for 'misteaks'"
xdotool key "$key"
e2e_wait_no_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 15 || e2e_fail "the console stayed open"
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish"
wine_wait_editor_text "$expected" 10
expect_added
wine_wait_title "Quendra 4.2" 10 || e2e_fail "the title did not come back after the check"
wine_start_notepad "$correct" quendra-correct
wine_editor_select_all
xdotool key ctrl+super+z
wine_wait_title "Checking Finished" 20 || e2e_fail "the check of a correct text did not finish by itself"
wine_wait_editor_text "$correct" 5
end_program quendra "Quendra 4.2"
e2e_log "PASS"
