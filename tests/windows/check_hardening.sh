#!/usr/bin/env bash
# Fails unless a Windows program or DLL has the hardening mingw-w64 offers: ASLR with
# high-entropy addresses (DYNAMIC_BASE, HIGH_ENTROPY_VA), DEP (NX_COMPAT), all read from its
# PE header with objdump, and the stack protector (libssp's handler linked in, whose message
# a file without protected functions would not carry).
# Usage: check_hardening.sh OBJDUMP FILE...
set -euo pipefail
objdump=$1
shift
status=0
for file in "$@"; do
    [ -f "$file" ] || { echo "FAIL missing: $file"; status=1; continue; }
    header=$("$objdump" -p "$file")
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        if grep -qw "$flag" <<<"$header"; then echo "ok   $(basename "$file") $flag"; else
            echo "FAIL $(basename "$file") lacks $flag: $(grep -A6 DllCharacteristics <<<"$header" | tr '\n' ' ')"
            status=1
        fi
    done
    if "$objdump" -s -j .rdata "$file" | grep -q 'stack smash' ||
        LC_ALL=C grep -aq 'stack smashing detected' "$file"; then
        echo "ok   $(basename "$file") stack protector"
    else
        echo "FAIL $(basename "$file") has no stack protector"
        status=1
    fi
done
exit $status
