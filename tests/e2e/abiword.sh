#!/usr/bin/env bash
# AbiWord: one whole check. Its copies end in a NUL byte, which is no part of the text.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- abiword aspell xclip
e2e_document_check AbiWord abiword
e2e_log "PASS"
