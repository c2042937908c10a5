#!/usr/bin/env bash
# LibreOffice Writer with its GTK 3 plug-in, the default on GTK desktops: one whole check.
# It dropped the Control+C that followed a change of the clipboard's owner.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin vorlix -- soffice aspell xclip
profile="$E2E_TMP/lo-profile"
mkdir -p "$profile/user"
# No first-start wizard or tip of the day in front of the document.
cat >"$profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
XCU
e2e_document_check "LibreOffice Writer" env SAL_USE_VCLPLUGIN=gtk3 soffice --writer --norestore --nologo \
    "-env:UserInstallation=file://$profile"
e2e_log "PASS"
