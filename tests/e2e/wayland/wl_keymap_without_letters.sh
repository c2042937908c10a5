#!/usr/bin/env bash
# A layout with no Latin letters in any group (Russian alone): the program's keyboard has no
# key for C or V. It types them through a Latin group of its own keymap, so the check still
# copies the selection and pastes the correction back into gedit.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
wl_begin vorlix -- gedit aspell

original="Ths line is checked."
wl_start_editor "$original"
wl_start_program vorlix env XKB_DEFAULT_LAYOUT=ru
wl_wait_window "Vorlix 4.1" 20 || e2e_fail "the main window did not open"

wl_focus "$E2E_EDITOR" || e2e_fail "gedit could not be focused"
wl_editor_select_all "$original"
wl_as "$E2E_PROG_DIR/vorlix" --check || e2e_fail "vorlix --check did not reach the running instance"
wl_wait_focused "Spell Check" 15 || e2e_fail "no check dialog: the copy key did not reach gedit"
i=$(e2e_suggestion_index Ths This)
wl_choose_suggestion "$i" 1
wl_wait_no_window "Spell Check" 10 || e2e_fail "the check dialog stayed open"
wl_expect_editor_text "This line is checked."

e2e_log "PASS"
