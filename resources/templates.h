// The dialog templates of both deliverables.
#pragma once

#include <map>

#include "platform/dialog_template.h"

namespace resources {

platform::DialogTemplate mainDialogTemplate(bool freeEdition);
platform::DialogTemplate aboutDialogTemplate(bool freeEdition);
platform::DialogTemplate spellCheckDialogTemplate();

// The templates one deliverable carries: the free edition has no check dialog.
class EditionResources : public platform::ResourceSet {
public:
    explicit EditionResources(bool freeEdition);
    const platform::DialogTemplate* dialog(int id) const override;

private:
    std::map<int, platform::DialogTemplate> m_dialogs;
};

}  // namespace resources
