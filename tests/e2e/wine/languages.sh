#!/usr/bin/env bash
# The Windows programs in other languages. Aspell for Windows reads every dictionary the zips
# carry (Debian's, made on Linux): per language a word with its letters is known and a
# misspelling is not. Then the full edition
# checks in Notepad, under Automatic among English, German, French and Polish, a German text
# (umlauts, ß) and a French one (l'école), and with Polish chosen a Polish one: each stops
# only at its one misspelling, names its dictionary, and pastes the fix with the rest intact.
# Last, a user of a German Windows who never chose: Automatic's default is German (the user's
# locale, de-DE, which the zips carry as de) and English, so a German text is checked in German.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wine_require
wine_setup

# Each dictionary, through the Aspell program: "*" for the known word, "&" or "#" for the
# misspelling (Aspell's pipe mode, one word a line).
wine_unpack quendra
while read -r lang good bad; do
    printf '^%s\n^%s\n' "$good" "$bad" >"$E2E_TMP/words-$lang.txt"
    out=$(cd "$WINE_APP_DIR" && wine aspell.exe --prefix . --lang="$lang" --encoding=utf-8 -a <"$E2E_TMP/words-$lang.txt" 2>&1 | tr -d '\r') ||
        e2e_fail "$lang: aspell.exe failed: $out"
    results=$(grep -E '^[*&#]' <<<"$out" | cut -c1 | tr -d '\n')
    [ "$results" = "*&" ] || [ "$results" = "*#" ] || e2e_fail "$lang: '$good' and '$bad' gave '$results': $out"
    e2e_log "$lang: $good known, $bad not"
done <<'EOF_WORDS'
en_US color colr
en_GB colour colr
en_CA colour colr
en_AU colour colr
de Straße Fehlr
fr école fautte
es niño ciudadd
it perché cittaa
pt_BR coração cidadee
pt_PT coração cidadee
nl efficiënt fietsz
pl źdźbło dobrzee
ru хорошо хорошоо
sv på sjukhuss
EOF_WORDS

# The full edition from its zip.
wine_unpack vorlix
wine_write_settings vorlix 0
printf 'AutomaticDictionaries=en,de,fr,pl\r\n' >>"$WINE_APP_DIR/vorlix.ini"

check_in() {
    local lang=$1 readable=$2 text=$3 word=$4 fix=$5
    wine_start_notepad "$text" "text-$lang"
    wine_editor_select_all
    xdotool key super+z
    wine_wait_check_dialog || e2e_fail "$lang: the check dialog did not appear"
    wine_wait_stop "$word"
    got=$(wine_probe --wait 5 --expect "$readable" text "$WINE_DIALOG" '#1021') || e2e_fail "$lang: the dialog names '$got'"
    wine_screenshot "check-$lang"
    wine_pick_suggestion "$fix"
    wine_wait_no_title "$WINE_DIALOG" 10 || e2e_fail "$lang: the dialog stopped at more than '$word'"
    wine_wait_title "Checking Finished" 10 || e2e_fail "$lang: the check did not finish"
    wine_wait_editor_text "${text/$word/$fix}" 10
    e2e_log "$lang: ${text/$word/$fix}"
}

wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1'"
check_in de German "Die Straße vor dem Haus ist größer und schöner als früher. Wir müssen einen Fehlr korrigieren." Fehlr Fehler
check_in fr French "L'école est fermée aujourd'hui, mais l'élève a déjà compris la leçon. Il faut corriger cette fautte." fautte faute
[ -z "$(wine_setting vorlix Dictionary)" ] || e2e_fail "a Dictionary key was written though nobody chose"

# Polish chosen in the settings, as the Dictionary menu writes it.
wine_activate_main "Vorlix 4.1" >/dev/null
xdotool key Escape
wine_wait_program_gone vorlix.exe 15 || e2e_fail "the program did not end"
printf 'Dictionary=pl\r\n' >>"$WINE_APP_DIR/vorlix.ini"
wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1' the second time"
check_in pl Polish "Zażółć gęślą jaźń. Dzisiaj jest piękny dzień i wszyscy idą do szkoły. To jest błąd w słowie dobrzee." dobrzee dobrze

# A German user locale (Wine takes it from LANG), no choice in the settings file.
wine_activate_main "Vorlix 4.1" >/dev/null
xdotool key Escape
wine_wait_program_gone vorlix.exe 15 || e2e_fail "the program did not end after the Polish check"
wine_write_settings vorlix 0
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 wine_start_program vorlix
wine_wait_title "Vorlix 4.1" "$WINE_START_TIMEOUT" || e2e_fail "no main window titled 'Vorlix 4.1' under a German locale"
check_in de-locale German "Wir müssen heute den Fehlr in der Straße korrigieren, größer als früher." Fehlr Fehler
[ -z "$(wine_setting vorlix AutomaticDictionaries)" ] || e2e_fail "an AutomaticDictionaries key was written though nobody chose"
