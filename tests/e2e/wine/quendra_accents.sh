#!/usr/bin/env bash
# Accented Latin-1 letters through the free edition's console: Aspell's check screen shows
# an accented word of the text as it stands, and a replacement the user types there with
# an accent comes back intact in Notepad. The console reads keys and shows text in the
# same code page as the file Aspell rewrites. Closing that console ends Aspell alone.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup
wine_unpack quendra
wine_write_settings quendra 0

original="Ths café serves crepez."
expected="This café serves crêpes."
wine_start_notepad "$original" menu
wine_start_program quendra
wine_wait_title "Quendra 4.2" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Quendra 4.2'"

wine_editor_select_all
xdotool key super+z
console=$(e2e_wait_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 20) || e2e_fail "no console window appeared"
screen=$(wine_wait_aspell_word Ths) || e2e_fail "Aspell's screen does not show 'Ths'"
# The console reads and shows in the ANSI code page, the one the file is written in.
read -r ansi _ <<<"$(wine_probe codepages)"
pages=$(wine_probe consolecp aspell.exe) || e2e_fail "the console's code pages cannot be read"
[ "$pages" = "$ansi $ansi" ] || e2e_fail "the console's code pages (input output) are $pages, not the ANSI $ansi"
# The whole line stands above the choices, its accented word among them.
printf '%s\n' "$screen" | grep -qF "*Ths* café serves crepez." ||
    e2e_fail "Aspell's screen does not show the line as it stands: $(printf '%s' "$screen" | tr -s '\n' '|')"
wine_activate "$console" "$WINE_CONSOLE_TITLE" || e2e_fail "the console could not be activated"
key=$(wine_aspell_choice "$screen" Ths This)
[ -n "$key" ] || e2e_fail "Aspell offers no 'This' for 'Ths': $screen"
xdotool key "$key"

# The English dictionary does not know the accented word: it is shown as it is, and kept.
wine_wait_aspell_word café >/dev/null || e2e_fail "Aspell's screen does not show 'café' as the word"
wine_screenshot console-accented-word
xdotool key i

# Replace, then a replacement typed with an accent.
wine_wait_aspell_word crepez >/dev/null || e2e_fail "Aspell did not go on to 'crepez'"
xdotool key r
wine_probe --wait 10 --contains "With:" console aspell.exe >/dev/null ||
    e2e_fail "Aspell does not ask for the replacement: $(wine_probe console aspell.exe | tr -s '\n' '|')"
xdotool type --delay 50 "crêpes"
wine_probe --wait 10 --contains "With: crêpes" console aspell.exe >/dev/null ||
    e2e_fail "the console does not echo the typed 'crêpes': $(wine_probe console aspell.exe | tr -s '\n' '|')"
wine_screenshot console-typed-replacement
xdotool key Return
# Aspell checks the replacement too: the dictionary lacks "crêpes", so it stops there,
# which shows the typed letter reached it as it was typed.
wine_wait_aspell_word crêpes >/dev/null || e2e_fail "Aspell did not take the replacement as 'crêpes'"
xdotool key i
e2e_wait_no_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 15 ||
    e2e_fail "the console stayed open: $(wine_probe console aspell.exe | tr -s '\n' '|')"
wine_wait_title "Checking Finished" 10 || e2e_fail "the cycle did not finish"
wine_wait_editor_text "$expected" 10

# A second check gets a console of its own set the same way. Closing that window ends Aspell,
# not the program: it stays, and the user's text stays as it was.
second="Ths stays."
wine_start_notepad "$second" second
wine_editor_select_all
xdotool key super+z
console=$(e2e_wait_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 20) || e2e_fail "no console window appeared for the second check"
wine_wait_aspell_word Ths >/dev/null || e2e_fail "Aspell's screen does not show 'Ths' in the second check"
pages=$(wine_probe consolecp aspell.exe) || e2e_fail "the second console's code pages cannot be read"
[ "$pages" = "$ansi $ansi" ] || e2e_fail "the second console's code pages are $pages, not the ANSI $ansi"
wine_activate "$console" "$WINE_CONSOLE_TITLE" || e2e_fail "the second console could not be activated"
xdotool key alt+F4
e2e_wait_no_window "^${WINE_CONSOLE_TITLE//\\/\\\\}\$" 15 || e2e_fail "the console did not close"
wine_wait_title "Checking Finished" 10 || e2e_fail "the program did not come back from the closed console"
[ -n "$(wine_program_pids quendra.exe)" ] || e2e_fail "closing the console ended the program"
wine_wait_editor_text "$second" 5
wine_activate_main "Quendra 4.2" >/dev/null
e2e_log "PASS"
