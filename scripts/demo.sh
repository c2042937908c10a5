#!/usr/bin/env bash
# The main job. With a display: starts vorlix on it (select text anywhere, press Super+Z).
# Without one: starts a virtual display with a window manager and a real editor holding a
# misspelled sentence, runs one whole check (hotkey, check dialog, chosen suggestions,
# pasted text), prints the text before and after, and saves screenshots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${E2E_BIN:-$root/build/platform/gtk}"
[ -x "$bin/vorlix" ] || { echo "demo: $bin/vorlix is not built (run scripts/build.sh)" >&2; exit 1; }

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    echo "demo: starting vorlix on $DISPLAY; select text in any program and press Super+Z"
    exec "$bin/vorlix"
fi

export E2E_BIN="$bin"
export E2E_ARTIFACTS="${DEMO_ARTIFACTS:-$root/artifacts/demo}"
source "$root/tests/e2e/lib.sh"
e2e_log "no display: starting a virtual one (Xvfb) with openbox and mousepad"
e2e_begin vorlix -- mousepad import aspell dbus-run-session

before="Ths demo sentense has a few misteaks in it."
e2e_start_editor "$before"
e2e_start_program vorlix
main=$(e2e_wait_window '^Vorlix 4\.1$' 15) || e2e_fail "vorlix did not open its window"
e2e_screenshot "$E2E_ARTIFACTS/1-main-window.png"
echo "Text before: $before"

e2e_editor_select_all
e2e_log "pressing Super+Z in the editor"
xdotool key super+z
dialog=$(e2e_wait_window '^Spell Check$' 15) || e2e_fail "the check dialog did not appear"
e2e_screenshot "$E2E_ARTIFACTS/2-check-dialog.png"
e2e_activate "$dialog" || true
first=1
for pair in Ths:This sentense:sentence misteaks:mistakes; do
    word=${pair%%:*} want=${pair#*:}
    i=$(e2e_suggestion_index "$word" "$want")
    [ -n "$i" ] || e2e_fail "Aspell does not suggest '$want' for '$word'"
    e2e_log "choosing '$want' (suggestion $((i + 1))) for '$word', then Change"
    e2e_choose_suggestion "$i" "$first"
    first=0
    [ "$word" = sentense ] && e2e_screenshot "$E2E_ARTIFACTS/3-check-dialog-later.png"
done
e2e_wait_no_window '^Spell Check$' 10 || e2e_fail "the check dialog stayed open"
e2e_wait_title "$main" "Checking Finished" 10 || e2e_fail "the check did not finish"
after=$(e2e_wait_editor_text "This demo sentence has a few mistakes in it.")
e2e_screenshot "$E2E_ARTIFACTS/4-editor-after.png"
echo "Text after:  $after"
echo "Screenshots: $E2E_ARTIFACTS"
