// The About box, opened from the main window's system menu.
#pragma once

#include "platform/cdialog.h"
#include "resources/resource_ids.h"

namespace frontend {

class CAboutDlg : public platform::CDialog {
public:
    explicit CAboutDlg(platform::CWinApp& app) : CDialog(app, IDD_ABOUTBOX) {}
};

}  // namespace frontend
