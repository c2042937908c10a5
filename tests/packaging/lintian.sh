#!/usr/bin/env bash
# Lintian, Debian's package checker, on the packages: an error or a warning fails (the
# warnings that stay are overridden in the package, each with its reason).
# Usage: lintian.sh DEB...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
e2e_require lintian
[ $# -gt 0 ] || e2e_fail "usage: $0 DEB..."
for deb in "$@"; do [ -s "$deb" ] || e2e_fail "$deb was not made"; done
# Informational tags are listed too, so the log shows what is left to improve.
# (--show-overrides would count the overridden warnings as failures.)
# Its status is lintian's own: a clean package prints nothing, which is no failure.
status=0
report=$(lintian --fail-on error,warning --display-info "$@" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
[ "$status" = 0 ] || e2e_fail "lintian reports errors or warnings"
e2e_log "PASS"
