# Helpers of the Windows end-to-end tests: the Windows programs run under Wine on a virtual X
# display with openbox, next to Wine's own Notepad and WordPad. One Wine prefix is made per
# test run (the wine_prefix fixture, prefix_setup.sh) and each test works in a copy of it,
# ended with `wineserver -k`, so no Wine or X process outlives a test. Source it (it sources
# ../lib.sh itself); functions are named wine_*.
#
# Wine's foreground window follows the window manager, not the X input focus (a window
# focused without a WM stays in the background for Wine), and hotkeys registered by a
# Wine program fire only while a Wine window has the focus: so every test runs openbox,
# activates windows through it and checks Wine's own idea of the foreground.
#
# What X11 tools cannot see (control texts, list entries, selections, Wine's foreground
# window, the Win32 clipboard, a console's screen) the tests read with winprobe.exe, a
# small Win32 tool cross-built with the tests (probe/winprobe.cpp).

# shellcheck source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

WINE_TOOLS=(wine wineserver Xvfb openbox xdotool xprop xdpyinfo xclip import unzip)

# Skips (or, with E2E_REQUIRE_ALL, fails) without the tools, the fixture's prefix or probe.
wine_require() {
    e2e_require "${WINE_TOOLS[@]}" "$@"
    local missing=""
    [ -f "${WINE_PREFIX_SOURCE:-${E2E_WINE_DIR:?E2E_WINE_DIR is not set}/prefix}/ready" ] || missing="the Wine prefix of the wine_prefix fixture"
    [ -f "$E2E_WINE_DIR/winprobe.exe" ] || missing="${missing:+$missing and }winprobe.exe"
    if [ -n "$missing" ]; then
        if [ -n "${E2E_REQUIRE_ALL:-}" ]; then e2e_log "FAIL: $missing is missing"; exit 1; fi
        e2e_log "SKIP: $missing is missing (run the wine_prefix test first)"
        exit "$E2E_SKIP"
    fi
}

# The zip of an edition, as the build made it; fails (or skips) when it is not there.
wine_zip() {
    local zip
    case $1 in
    vorlix) zip="${E2E_WINDOWS:?E2E_WINDOWS is not set}/vorlix-4.1-windows-x64.zip" ;;
    quendra) zip="${E2E_WINDOWS:?E2E_WINDOWS is not set}/quendra-4.2-windows-x64.zip" ;;
    *) e2e_fail "no edition $1" ;;
    esac
    if [ ! -f "$zip" ]; then
        if [ -n "${E2E_REQUIRE_ALL:-}" ]; then e2e_fail "$zip is not built"; fi
        e2e_log "SKIP: $zip is not built"
        exit "$E2E_SKIP"
    fi
    echo "$zip"
}

# Pids of the Wine processes (Windows programs and wineserver) of this test's prefix: Wine
# keeps WINEPREFIX in their environment.
wine_prefix_pids() {
    local d argv0
    for d in /proc/[0-9]*; do
        argv0=$({ tr '\0' '\n' <"$d/cmdline"; } 2>/dev/null | head -1) || continue
        case ${argv0,,} in *.exe | */wineserver* | wineserver*) ;; *) continue ;; esac
        if { tr '\0' '\n' <"$d/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then echo "${d#/proc/}"; fi
    done
}

wine_cleanup() {
    local status=$? i pids
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        for i in $(seq 1 100); do
            pids=$(wine_prefix_pids)
            [ -z "$pids" ] && break
            sleep 0.05
        done
        # A process that ignored wineserver -k: end it by its id.
        # shellcheck disable=SC2086
        [ -n "$pids" ] && { e2e_log "killing leftover Wine processes $pids"; kill -KILL $pids 2>/dev/null || true; }
    fi
    e2e_cleanup
    return $status
}

# A private home, a copy of the fixture's prefix (WINE_PREFIX_SOURCE, for the user
# WINE_PREFIX_USER, when set), a virtual display and openbox.
wine_setup() {
    e2e_setup
    trap wine_cleanup EXIT
    export WINEPREFIX="$E2E_TMP/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
    local source=${WINE_PREFIX_SOURCE:-$E2E_WINE_DIR/prefix}
    # The prefix's files are hard links to the fixture's, except what Wine rewrites (the
    # registry): a test never changes the shared copy.
    cp -al "$source" "$WINEPREFIX"
    local f
    for f in "$source"/*.reg; do cp --remove-destination "$f" "$WINEPREFIX/"; done
    rm -f "$WINEPREFIX/ready"
    WINE_USER_DIR="$WINEPREFIX/drive_c/users/${WINE_PREFIX_USER:-$(id -un)}"
    cd "$E2E_TMP" || e2e_fail "no test folder"
    e2e_start_display
    e2e_start_wm
}

# Runs winprobe.exe with the arguments; prints what it prints (see probe/winprobe.cpp).
# Its own answers end with 0 (done), 1 (not met in time) or 3 (not found). Any other end is a
# probe that did not run through: under load one has ended at once, without looking. It then
# runs again, and the log says how it ended.
wine_probe() {
    local rc attempt
    for attempt in 1 2 3; do
        rc=0
        wine "$E2E_WINE_DIR/winprobe.exe" "$@" >"${E2E_TMP:-/tmp}/winprobe.out" 2>"${E2E_TMP:-/tmp}/winprobe.err" || rc=$?
        case $rc in
            0 | 1 | 3)
                cat "${E2E_TMP:-/tmp}/winprobe.out"
                return "$rc"
                ;;
        esac
        e2e_log "winprobe $* ended with $rc (try $attempt): $(tr '\n' ' ' <"${E2E_TMP:-/tmp}/winprobe.err")"
    done
    cat "${E2E_TMP:-/tmp}/winprobe.out"
    return "$rc"
}

# The Windows form of a Unix path (through drive Z:).
wine_path() { printf 'Z:%s' "${1//\//\\}"; }

# Waits until Wine's foreground window has the title; fails with what it is otherwise.
wine_wait_foreground() {
    local title=$1 timeout=${2:-10}
    wine_probe --wait "$timeout" --expect "$title" title @fg >/dev/null && return 0
    e2e_log "the foreground window is '$(wine_probe title @fg)', not '$title'"
    return 1
}

# Activates a window through the window manager and waits until Wine agrees. A request
# that comes while the window is still being set up gets lost, so it is repeated.
wine_activate() {
    local id=$1 title=$2
    for _ in 1 2 3 4 5; do
        xdotool windowactivate "$id" >/dev/null 2>&1 || true
        wine_probe --wait 2 --expect "$title" title @fg >/dev/null && return 0
    done
    e2e_log "the foreground window is '$(wine_probe title @fg)', not '$title'"
    return 1
}

# Clicks the middle of a control (its screen rectangle from Wine).
wine_click() {
    local rect x y w h
    rect=$(wine_probe --wait 5 rect "$1" "$2") || e2e_fail "no control $2 in '$1'"
    read -r x y w h <<<"$rect"
    # No --sync: it never returns when the pointer is already there.
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "${3:-1}"
    wine_wait_released "$1"
}

# Waits until no control of the window holds the mouse: a control keeps it from the press
# until the program has taken the release, and a click sent before that goes to it, not to
# where the pointer is.
wine_wait_released() {
    local got
    got=$(wine_probe --wait 10 --expect - capture "$1") ||
        e2e_fail "a control of '$1' still holds the mouse (the probe answered '$got')"
}

# The editors: Wine's Notepad (an EDIT control) and WordPad (a RichEdit control). Each start
# opens a file holding the text and sets WINE_EDITOR (X window), WINE_EDITOR_TITLE,
# WINE_EDITOR_FILE and WINE_EDITOR_CLASS (its text control), and activates it.
wine_open_editor() {
    local program=$1 title=$2 cls=$3 name=$4
    WINE_EDITOR_TITLE=$title WINE_EDITOR_CLASS=$cls
    e2e_spawn wine "$program" "$(wine_path "$WINE_EDITOR_FILE")" >>"$E2E_TMP/editors.log" 2>&1
    WINE_EDITOR=$(e2e_wait_window "^${title//./\\.}\$" 30) || e2e_fail "$program did not open $name"
    wine_activate "$WINE_EDITOR" "$WINE_EDITOR_TITLE" || e2e_fail "$title could not be activated"
}

# Notepad on the text as UTF-8 with a byte-order mark, so it reads and saves it as Unicode.
wine_start_notepad() {
    local text=$1 name=${2:-text$RANDOM}
    mkdir -p "$E2E_TMP/docs"
    WINE_EDITOR_FILE="$E2E_TMP/docs/$name.txt"
    printf '\xef\xbb\xbf%s' "$text" >"$WINE_EDITOR_FILE"
    wine_open_editor notepad "$name.txt - Notepad" .Edit "$name.txt"
}

# WordPad on the text as a plain (ANSI) text file.
wine_start_wordpad() {
    local text=$1 name=${2:-text$RANDOM}
    mkdir -p "$E2E_TMP/docs"
    WINE_EDITOR_FILE="$E2E_TMP/docs/$name.txt"
    printf '%s' "$text" >"$WINE_EDITOR_FILE"
    wine_open_editor 'C:\Program Files\Windows NT\Accessories\wordpad.exe' "$name.txt - Wine Wordpad" .RichEdit20W "$name.txt"
}

# Prints the editor's text (UTF-8, line ends as the control holds them).
wine_editor_text() { wine_probe --wait 5 text "~${1:-$WINE_EDITOR_TITLE}" "$WINE_EDITOR_CLASS"; }

# Waits until the editor (or the one titled $3) holds the text; fails with what it holds.
wine_wait_editor_text() {
    local want=$1 timeout=${2:-10} title=${3:-$WINE_EDITOR_TITLE} got
    got=$(wine_probe --wait "$timeout" --expect "$want" text "~$title" "$WINE_EDITOR_CLASS") && return 0
    e2e_log "foreground: '$(wine_probe title @fg)'; clipboard: '$(wine_probe clipboard)'; windows: $(wine_probe windows | tr '\n' ';')"
    e2e_fail "$title holds '$got', expected '$want'"
}

# Activates the editor and selects its whole text (Control+A), waiting until it is selected.
wine_editor_select_all() {
    wine_activate "$WINE_EDITOR" "$WINE_EDITOR_TITLE" || e2e_fail "$WINE_EDITOR_TITLE could not be activated"
    xdotool key --clearmodifiers ctrl+a
    wine_probe --wait 5 --expect 1 allselected "~$WINE_EDITOR_TITLE" "$WINE_EDITOR_CLASS" >/dev/null ||
        e2e_fail "the text in $WINE_EDITOR_TITLE was not selected"
}

# Saves Notepad's document with Control+S and prints the file's text without the BOM.
wine_editor_save() {
    local before i
    wine_activate "$WINE_EDITOR" "$WINE_EDITOR_TITLE" || e2e_fail "Notepad could not be activated to save"
    before=$(stat -c '%.9Y %s' "$WINE_EDITOR_FILE")
    xdotool key --clearmodifiers ctrl+s
    for i in $(seq 1 200); do
        [ "$(stat -c '%.9Y %s' "$WINE_EDITOR_FILE")" != "$before" ] && break
        sleep 0.05
    done
    sed '1s/^\xef\xbb\xbf//' "$WINE_EDITOR_FILE"
}

# Unpacks an edition's zip into a fresh folder of the user's own (or the one given); sets
# WINE_APP_DIR.
wine_unpack() {
    local edition=$1 zip
    zip=$(wine_zip "$edition")
    WINE_APP_DIR=${2:-$E2E_TMP/apps/$edition}
    mkdir -p "$WINE_APP_DIR"
    unzip -q "$zip" -d "$WINE_APP_DIR" || e2e_fail "$zip does not unpack"
    # A zip may hold one top folder: the program folder is where the .exe is.
    local exe
    exe=$(find "$WINE_APP_DIR" -name "$edition.exe" | head -1)
    [ -n "$exe" ] || e2e_fail "$zip holds no $edition.exe"
    WINE_APP_DIR=$(dirname "$exe")
}

# Writes a program's settings file (CRLF, as Windows keeps it), not a first run unless asked.
wine_write_settings() {
    local edition=$1 first=${2:-0}
    printf '[Quendra]\r\nHotKeyRequiresControl=0\r\nHotKeyRequiresAlt=0\r\nHotKeyRequiresShift=0\r\nHotKeyRequiresWinKey=1\r\nHotKeyScanCode=90\r\nFirstTimeRun=%s\r\n' \
        "$first" >"$WINE_APP_DIR/$edition.ini"
}

wine_setting() { sed -n "s/^$2=//p" "$WINE_APP_DIR/$1.ini" | tr -d '\r'; }

# Starts an unpacked program the way a user does (wine start: no console of the test's own
# reaches the program, so its console window is Aspell's). Sets WINE_PROGRAM_LOG.
wine_start_program() {
    local edition=$1
    WINE_PROGRAM_LOG="$E2E_TMP/$edition.log"
    # WINE_PROGRAM_DEBUG=+debugstr shows the program's debugger output in that log.
    wine_start_file "$WINE_APP_DIR/$edition.exe" /unix
}

# Runs `wine start` on a file and waits for it, which returns once the program is launched.
# Under load Wine's ShellExecuteEx now and then fails ("Internal error") and nothing starts,
# so a failed launch is tried again (at most three times) instead of waiting for a window
# that cannot come. A start that hangs is not repeated: the program may yet appear.
wine_start_file() {
    local file=$1 attempt rc
    shift
    for attempt in 1 2 3; do
        rc=0
        WINEDEBUG=${WINE_PROGRAM_DEBUG:-$WINEDEBUG} timeout 120 setsid -w wine start "$@" "$file" \
            >>"$WINE_PROGRAM_LOG" 2>&1 || rc=$?
        [ "$rc" -eq 0 ] || [ "$rc" -eq 124 ] && return 0
        e2e_log "wine start $file ended with $rc (try $attempt); see $WINE_PROGRAM_LOG"
    done
}

# Pids of a Windows program (by its .exe's file name) that run in this prefix.
wine_program_pids() {
    local exe=$1 pid argv0
    for pid in $(wine_prefix_pids); do
        argv0=$({ tr '\0' '\n' <"/proc/$pid/cmdline"; } 2>/dev/null | head -1)
        case ${argv0,,} in *\\"${exe,,}" | "${exe,,}") echo "$pid" ;; esac
    done
}

wine_wait_program_gone() {
    local exe=$1 timeout=${2:-10} i
    for i in $(seq 1 $((timeout * 20))); do
        [ -z "$(wine_program_pids "$exe")" ] && return 0
        sleep 0.05
    done
    return 1
}

# How long a program's first window may take in a fresh prefix copy: Wine starts its own
# services there first, which a loaded machine running many tests side by side makes slow.
WINE_START_TIMEOUT=90

# Waits until a Wine window's title (read through Wine) equals the text.
wine_wait_title() {
    local title=$1 timeout=${2:-10}
    wine_probe --wait "$timeout" title "$title" >/dev/null && return 0
    e2e_log "no window titled '$title'; windows: $(wine_probe windows | tr '\n' ';')"
    if [ -n "${WINE_PROGRAM_LOG:-}" ] && [ -s "$WINE_PROGRAM_LOG" ]; then
        e2e_log "the program's Wine output: $(tail -n 20 "$WINE_PROGRAM_LOG")"
    fi
    return 1
}

# Waits until no visible window has the title any more.
wine_wait_no_title() { wine_probe --wait "${2:-10}" --gone title "$1" >/dev/null; }

# A screenshot of the whole screen into the test's artifacts.
wine_screenshot() { e2e_screenshot "$E2E_ARTIFACTS/$1.png" || e2e_log "no screenshot $1"; }

# The title of system()'s console window under Wine.
WINE_CONSOLE_TITLE='C:\windows\system32\cmd.exe'

# Waits until Aspell's check screen in the console shows the word as the misspelling
# (Aspell marks it *word*); prints the screen.
wine_wait_aspell_word() {
    local word=$1 timeout=${2:-15} screen i
    if screen=$(wine_probe --wait "$timeout" --contains "*$word*" console aspell.exe); then
        # The word comes before its choices: wait until the last of them, "x) Exit", follows it.
        for i in $(seq 1 100); do
            printf '%s\n' "$screen" | awk -v w="*$word*" 'index($0, w) { seen = 1; done = 0 } seen && /x\) Exit/ { done = 1 } END { exit !done }' &&
                { printf '%s\n' "$screen"; return 0; }
            sleep 0.05
            screen=$(wine_probe console aspell.exe) || break
        done
    fi
    e2e_log "Aspell's screen: $(wine_probe console aspell.exe | tr -s '\n' '|')"
    return 1
}

# The key that picks a suggestion on Aspell's latest check screen ("N) word").
wine_aspell_choice() {
    local screen=$1 word=$2 want=$3
    printf '%s\n' "$screen" | awk -v w="*$word*" 'index($0, w) { buf = "" } { buf = buf $0 "\n" } END { printf "%s", buf }' |
        grep -o "[0-9]) [^ ]*" | awk -v s="$want" '$2 == s { print substr($1, 1, 1); exit }'
}

# The check dialog of the full edition and its controls.
WINE_DIALOG="Spell Check"
WINE_IDC_TEXT='#1008'
WINE_IDC_WORD='#1009'
WINE_IDC_CHANGE='#1010'
WINE_IDC_SUGGESTIONS='#1012'
WINE_IDC_ADD='#1013'
WINE_IDC_SKIP='#1014'
WINE_IDC_WORD_LABEL='#1015'
WINE_IDOK='#1'
WINE_IDCANCEL='#2'
# A message box's text (Wine's MessageBox gives its text control this id).
WINE_MSGBOX_TEXT='#65535'

# Waits for the check dialog and activates it. Wine 8 makes the dialog its foreground window
# but does not ask the window manager to activate it, and maps it without a user time (the
# program has had no X input of its own): openbox's focus-stealing prevention leaves it
# behind the focused Notepad, marked "demands attention". The test brings it up the way a
# user would, through the window manager.
wine_wait_check_dialog() {
    local id
    id=$(e2e_wait_window "^$WINE_DIALOG\$" "${1:-20}") || { e2e_log "no check dialog; windows: $(wine_probe windows | tr '\n' ';')"; return 1; }
    wine_activate "$id" "$WINE_DIALOG"
}

# Waits until the dialog stops at the word: highlighted in the text and in the word field.
wine_wait_stop() {
    local word=$1 got
    got=$(wine_probe --wait 10 --expect "$word" selection "$WINE_DIALOG" "$WINE_IDC_TEXT") ||
        e2e_fail "the dialog highlights '$got', not '$word' (text: $(wine_probe text "$WINE_DIALOG" "$WINE_IDC_TEXT"))"
    got=$(wine_probe --wait 5 --expect "$word" text "$WINE_DIALOG" "$WINE_IDC_WORD") ||
        e2e_fail "the word field holds '$got' at the stop at '$word'"
}

# The index of a suggestion in the dialog's list; fails when the list lacks it.
wine_suggestion_index() {
    local want=$1 items i
    items=$(wine_probe --wait 5 --contains $'\n' items "$WINE_DIALOG" "$WINE_IDC_SUGGESTIONS") || e2e_fail "the suggestion list is empty"
    i=$(printf '%s\n' "$items" | grep -n -x -F -- "$want" | head -1 | cut -d: -f1)
    [ -n "$i" ] || e2e_fail "no suggestion '$want' in: $(printf '%s' "$items" | tr '\n' ',')"
    echo $((i - 1))
}

# Clicks a suggestion (twice for a double-click), which a visible entry of the list must be.
wine_click_suggestion() {
    local want=$1 clicks=${2:-1} i rect x y w h lx ly lw lh
    i=$(wine_suggestion_index "$want")
    rect=$(wine_probe itemrect "$WINE_DIALOG" "$WINE_IDC_SUGGESTIONS" "$i") || e2e_fail "no entry $i in the list"
    read -r x y w h <<<"$rect"
    read -r lx ly lw lh <<<"$(wine_probe rect "$WINE_DIALOG" "$WINE_IDC_SUGGESTIONS")"
    [ $((y + h)) -le $((ly + lh)) ] || e2e_fail "suggestion '$want' (entry $i) is scrolled out of sight"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat "$clicks" --delay 80 1
    wine_wait_released "$WINE_DIALOG"
}

# Picks a suggestion by clicking it, checks the word field took it, then presses Change.
wine_pick_suggestion() {
    local want=$1 got
    wine_click_suggestion "$want" 1
    got=$(wine_probe --wait 5 --expect "$want" text "$WINE_DIALOG" "$WINE_IDC_WORD") || e2e_fail "the word field holds '$got' after choosing '$want'"
    got=$(wine_probe --wait 5 --expect "Replace with:" text "$WINE_DIALOG" "$WINE_IDC_WORD_LABEL") || e2e_fail "the label reads '$got' after choosing a suggestion"
    wine_click "$WINE_DIALOG" "$WINE_IDC_CHANGE"
}

# Types a replacement over the word field's text and presses Enter (Change, the default).
wine_type_replacement() {
    local word=$1 got
    wine_click "$WINE_DIALOG" "$WINE_IDC_WORD"
    xdotool key End shift+Home
    xdotool type --delay 20 "$word"
    got=$(wine_probe --wait 5 --expect "$word" text "$WINE_DIALOG" "$WINE_IDC_WORD") || e2e_fail "the word field holds '$got', not the typed '$word'"
    xdotool key Return
}

wine_dialog_button() { wine_click "$WINE_DIALOG" "$1"; }

# Waits for a message box with the caption, checks its text, and answers it with a key
# (Return: OK, Escape: Cancel). Fails with what it finds otherwise.
wine_answer_message() {
    local caption=$1 want=$2 key=${3:-Return} got id
    got=$(wine_probe --wait 15 text "$caption" "$WINE_MSGBOX_TEXT") || e2e_fail "no message box '$caption'; windows: $(wine_probe windows | tr '\n' ';')"
    [ "$got" = "$want" ] || e2e_fail "message box '$caption' says '$got', expected '$want'"
    WINE_MESSAGES=$((${WINE_MESSAGES:-0} + 1))
    wine_screenshot "message-$WINE_MESSAGES-$(tr -dc 'a-zA-Z' <<<"$caption")"
    id=$(e2e_wait_window "^${caption//./\\.}\$" 5) || e2e_fail "message box '$caption' is not on the display"
    wine_activate "$id" "$caption" || e2e_fail "message box '$caption' could not be activated"
    xdotool key "$key"
    wine_wait_no_title "$caption" 5 || e2e_fail "message box '$caption' did not close"
}

# Closes the main window as its system menu does (SC_CLOSE). A typed Alt+F4 whose Alt Wine
# had not yet taken (under load) reached the focused hotkey field as F4: the program stayed.
wine_close_main() {
    wine_probe syscommand "$1" 61536 >/dev/null || e2e_fail "no main window '$1' to close"
}

# The main window's X id, activated (and so restored when it was minimized).
wine_activate_main() {
    local title=$1 id="" i
    wine_wait_title "$title" 10 || e2e_fail "no main window '$title'"
    # A minimized window is unmapped: search all windows, not only the visible ones.
    for i in $(seq 1 100); do
        id=$(xdotool search --name "^${title//./\\.}\$" 2>/dev/null | head -1)
        [ -n "$id" ] && break
        sleep 0.05
    done
    [ -n "$id" ] || e2e_fail "no main window '$title' on the display"
    wine_activate "$id" "$title" || e2e_fail "the main window '$title' could not be activated"
    echo "$id"
}

# Compares a file byte for byte with the text (printf escapes allowed).
wine_expect_file() {
    local path=$1 want=$2
    printf "$want" >"$E2E_TMP/expected-file"
    cmp -s "$path" "$E2E_TMP/expected-file" && return 0
    e2e_log "expected: $(od -c "$E2E_TMP/expected-file" | head -20)"
    e2e_log "got:      $(od -c "$path" 2>&1 | head -20)"
    e2e_fail "$path is not as expected"
}
