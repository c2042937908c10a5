#!/usr/bin/env bash
# The full edition in other languages on a real X server: Automatic among English, German,
# French and Polish checks a German text (umlauts, ß) and a French one (accents, l'école) each
# in its own dictionary; then Polish chosen as the dictionary. In each, the one misspelling is
# fixed with a suggestion from that language's list and the rest comes back untouched.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- mousepad aspell dbus-run-session
for d in de_DE fr pl; do
    aspell dicts | grep -qx "$d" || e2e_fail "Aspell has no $d dictionary (apt install aspell-${d%%_*})"
done

# The suggestion's place in that language's list, as the dialog lists it.
suggestion_index() {
    printf '%s\n' "$2" | aspell -a --lang="$1" --sug-mode=normal --encoding=utf-8 2>/dev/null |
        sed -n 's/^& [^:]*: //p' | tr ',' '\n' | sed 's/^ *//' | grep -n -x -F -- "$3" | head -1 | cut -d: -f1 |
        awk '{print $1 - 1}'
}

# One check of `text` in a new editor: the dialog stops at `word` (only there), `fix` from the
# `lang` list replaces it, and the editor then holds the text with that one change.
check_in() {
    local lang=$1 text=$2 word=$3 fix=$4 i got
    e2e_start_editor "$text"
    e2e_editor_select_all
    xdotool key super+z
    dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "$lang: the check dialog did not appear"
    e2e_activate "$dialog" || e2e_fail "$lang: the check dialog could not be activated"
    e2e_screenshot "$E2E_ARTIFACTS/check-$lang.png"
    i=$(suggestion_index "$lang" "$word" "$fix")
    [ -n "$i" ] || e2e_fail "$lang: Aspell has no suggestion '$fix' for '$word'"
    e2e_choose_suggestion "$i" 1
    e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "$lang: the dialog stopped at more than '$word'"
    e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "$lang: the check did not finish"
    got=$(e2e_editor_text)
    [ "$got" = "${text/$word/$fix}" ] || e2e_fail "$lang: the editor holds '$got'"
    e2e_log "$lang: $got"
    xdotool key --window "$E2E_EDITOR" ctrl+q 2>/dev/null || true
}

german="Die Straße vor dem Haus ist größer und schöner als früher. Wir müssen einen Fehlr korrigieren."
french="L'école est fermée aujourd'hui, mais l'élève a déjà compris la leçon. Il faut corriger cette fautte."
polish="Zażółć gęślą jaźń. Dzisiaj jest piękny dzień i wszyscy idą do szkoły. To jest błąd w słowie dobrzee."

printf 'AutomaticDictionaries=en_US,de_DE,fr,pl\n' >>"$E2E_PROG_DIR/vorlix.ini"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
check_in de_DE "$german" Fehlr Fehler
check_in fr "$french" fautte faute

# Polish chosen in the settings, as the Dictionary menu writes it.
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key Escape
e2e_wait_exit "$E2E_PROGRAM_PID" 10 || e2e_fail "the program did not end"
[ "$(e2e_setting vorlix AutomaticDictionaries)" = "en_US,de_DE,fr,pl" ] || e2e_fail "the end lost AutomaticDictionaries"
[ -z "$(e2e_setting vorlix Dictionary)" ] || e2e_fail "a Dictionary key was written though nobody chose"
printf 'Dictionary=pl\n' >>"$E2E_PROG_DIR/vorlix.ini"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "no main window"
check_in pl "$polish" dobrzee dobrze

# The window menu's Dictionary item: its first entry, Automatic, is written at once.
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key shift+F10
e2e_wait_until 10 e2e_menu_shown Vorlix || e2e_fail "the window menu did not open"
# Up wraps to the last item, Dictionary; Right opens it at its first entry.
xdotool key --delay 100 Up Right Return
dictionary_is() { [ "$(e2e_setting vorlix Dictionary)" = "$1" ]; }
e2e_wait_until 10 dictionary_is Automatic || e2e_fail "choosing Automatic wrote Dictionary=$(e2e_setting vorlix Dictionary)"
