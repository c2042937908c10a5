#!/usr/bin/env bash
# A Debian package unpacked into a scratch root as dpkg would install it: the program there
# counts as installed, reads its settings from ~/.config/<name>/ (a hotkey of their own,
# Control+F7), runs one whole check of a real editor's text on a virtual display, and on
# its orderly end writes the settings back there, not beside itself.
# Usage: deb_install.sh NAME VERSION DEB
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
name=${1:?usage: $0 NAME VERSION DEB} version=${2:?} deb=${3:?}
e2e_require Xvfb openbox mousepad xdotool xprop xdpyinfo import aspell dbus-run-session dpkg-deb
[ "$name" = quendra ] && e2e_require xterm
e2e_setup
[ -s "$deb" ] || e2e_fail "$deb was not made"
root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/bin/$name" ] || e2e_fail "$deb installs no /usr/bin/$name"
# Installed, the free edition finds the aspell package's program in its own folder.
[ "$name" = quendra ] && ln -s "$(command -v aspell)" "$root/usr/bin/aspell"

# Waits until an Aspell program checking a file under the folder waits for a key from its
# terminal (in read(2) on standard input, or in the poll(2) it waits with); prints its id.
aspell_awaiting_key() {
    local folder=$1 timeout=${2:-15} i pid
    for i in $(seq 1 $((timeout * 20))); do
        for pid in $(pgrep -x aspell); do
            { tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$folder"; } 2>/dev/null || continue
            case "$(cat "/proc/$pid/syscall" 2>/dev/null)" in "0 0x0 "* | "7 "*)
                echo "$pid"
                return 0
                ;;
            esac
        done
        sleep 0.05
    done
    return 1
}

title="${name^} $version"
settings="$XDG_CONFIG_HOME/$name/$name.ini"
mkdir -p "$(dirname "$settings")"
printf '[Quendra]\nHotKeyRequiresControl=1\nHotKeyRequiresAlt=0\nHotKeyRequiresShift=0\nHotKeyRequiresWinKey=0\nHotKeyScanCode=118\nFirstTimeRun=0\n' >"$settings"

e2e_start_display
e2e_start_wm
original="Ths line has misteaks."
expected="This line has mistakes."
e2e_start_editor "$original"
E2E_PROG_DIR="$root/usr/bin"
e2e_start_program "$name"
main=$(e2e_wait_window "^${title//./\\.}\$" 15) || e2e_fail "no main window titled '$title'"
e2e_screenshot "$E2E_ARTIFACTS/main-window.png"

# The hotkey from ~/.config: only with those settings read does Control+F7 check.
e2e_editor_select_all
xdotool key ctrl+F7
case $name in
vorlix)
    dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "Control+F7 did not open the check dialog"
    e2e_activate "$dialog" || e2e_fail "the check dialog could not be activated"
    e2e_screenshot "$E2E_ARTIFACTS/check-dialog.png"
    i=$(e2e_suggestion_index Ths This)
    e2e_choose_suggestion "$i" 1
    i=$(e2e_suggestion_index misteaks mistakes)
    e2e_choose_suggestion "$i" 0
    e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog stayed open after the last misspelling"
    ;;
quendra)
    term=$(e2e_wait_window '^Quendra - Aspell$' 15) || e2e_fail "Control+F7 opened no terminal with Aspell"
    e2e_activate "$term" || true
    # The program beside it is the system's: with "--prefix ." it would find no dictionaries.
    aspell_awaiting_key "$XDG_RUNTIME_DIR" 15 >/dev/null || e2e_fail "Aspell did not come to ask about a word"
    e2e_screenshot "$E2E_ARTIFACTS/aspell-terminal.png"
    # Aspell numbers its suggestions from 1; the terminal keeps the second key until
    # Aspell asks about the second word.
    i=$(e2e_suggestion_index Ths This)
    xdotool type --delay 50 "$((i + 1))"
    i=$(e2e_suggestion_index misteaks mistakes)
    xdotool type --delay 50 "$((i + 1))"
    e2e_wait_no_window '^Quendra - Aspell$' 15 || e2e_fail "the terminal stayed open"
    ;;
esac
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the check did not finish"
text=$(e2e_wait_editor_text "$expected")
e2e_screenshot "$E2E_ARTIFACTS/editor-after.png"
[ "$text" = "$expected" ] || e2e_fail "the editor holds '$text', expected '$expected'"

# Escape ends the program in an orderly way; the settings go back where they came from.
e2e_activate "$main" || e2e_fail "the main window could not be activated"
xdotool key Escape
for i in $(seq 1 100); do kill -0 "$E2E_PROGRAM_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$E2E_PROGRAM_PID" 2>/dev/null && e2e_fail "Escape did not end the program"
for line in HotKeyRequiresControl=1 HotKeyRequiresWinKey=0 HotKeyScanCode=118 FirstTimeRun=0; do
    grep -qx "$line" "$settings" || e2e_fail "the settings lack $line: $(cat "$settings")"
done
leftover=$(find "$root" -name '*.ini' | head -1)
[ -z "$leftover" ] || e2e_fail "the installed program wrote $leftover"
e2e_log "PASS"
