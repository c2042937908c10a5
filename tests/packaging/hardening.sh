#!/usr/bin/env bash
# The packaged Linux programs carry the hardening Debian's packages have (hardening-check:
# PIE, stack protector, fortified functions, full RELRO with immediate binding, stack clash
# protection). Control-flow protection is not asked for: Debian 12's C start files lack the
# IBT note, so no program of this Debian has it.
# Usage: hardening.sh DEB...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
e2e_require dpkg-deb hardening-check
e2e_setup
for deb in "$@"; do
    [ -f "$deb" ] || e2e_fail "no package $deb"
    root="$E2E_TMP/$(basename "$deb" .deb)"
    dpkg-deb -x "$deb" "$root"
    for program in "$root"/usr/bin/*; do
        report=$(hardening-check --nocfprotection "$program") || e2e_fail "$(basename "$deb"): $report"
        e2e_log "$report"
        grep -q 'Fortify Source functions: yes' <<<"$report" || e2e_fail "$(basename "$program") has no fortified calls: $report"
    done
done
e2e_log "PASS"
