#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own: on_display.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "$0")/../e2e/lib.sh"
e2e_require Xvfb xdpyinfo
e2e_setup
e2e_start_display
"$@"
