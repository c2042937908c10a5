// Dialog templates as data, shared by every backend that renders them.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class ControlKind {
    staticText,
    icon,  // a static that shows an icon resource (text holds nothing)
    groupBox,
    pushButton,
    checkBox,  // automatic check box
    edit,      // single-line edit
    multiLineEdit,
    listBox,
};

// Control styles that matter to behaviour or looks; backends map them.
namespace cs {
inline constexpr unsigned visible = 1u << 0;
inline constexpr unsigned tabStop = 1u << 1;
inline constexpr unsigned group = 1u << 2;
inline constexpr unsigned disabled = 1u << 3;
inline constexpr unsigned border = 1u << 4;
inline constexpr unsigned defaultButton = 1u << 5;  // BS_DEFPUSHBUTTON
inline constexpr unsigned readOnly = 1u << 6;
inline constexpr unsigned autoHScroll = 1u << 7;
inline constexpr unsigned autoVScroll = 1u << 8;
inline constexpr unsigned vScroll = 1u << 9;
inline constexpr unsigned noHideSel = 1u << 10;
inline constexpr unsigned staticEdge = 1u << 11;
inline constexpr unsigned notify = 1u << 12;  // LBS_NOTIFY
inline constexpr unsigned noIntegralHeight = 1u << 13;
inline constexpr unsigned sorted = 1u << 14;
inline constexpr unsigned noPrefix = 1u << 15;     // SS_NOPREFIX
inline constexpr unsigned centerImage = 1u << 16;  // SS_CENTERIMAGE
inline constexpr unsigned leftAlign = 1u << 17;
}  // namespace cs

// Dialog window styles.
namespace ds {
inline constexpr unsigned popup = 1u << 0;
inline constexpr unsigned visible = 1u << 1;
inline constexpr unsigned caption = 1u << 2;
inline constexpr unsigned sysMenu = 1u << 3;
inline constexpr unsigned minimizeBox = 1u << 4;
inline constexpr unsigned modalFrame = 1u << 5;
inline constexpr unsigned appWindow = 1u << 6;  // extended style: own task-bar button
inline constexpr unsigned setFont = 1u << 7;
inline constexpr unsigned extended = 1u << 8;  // an extended (DIALOGEX) template
}  // namespace ds

struct ControlTemplate {
    int id = -1;
    ControlKind kind = ControlKind::staticText;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    unsigned style = cs::visible;
    int iconId = 0;  // for ControlKind::icon
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    unsigned style = 0;
    std::string fontFace;
    int fontPoints = 8;
    int x = 0, y = 0, cx = 0, cy = 0;       // dialog units
    std::vector<ControlTemplate> controls;  // template order is tab order

    const ControlTemplate* control(int controlId) const {
        for (const auto& c : controls)
            if (c.id == controlId) return &c;
        return nullptr;
    }
};

// The templates and icons one deliverable carries.
class ResourceSet {
public:
    virtual ~ResourceSet() = default;
    // The dialog template with this id; nullptr when the deliverable has none.
    virtual const DialogTemplate* dialog(int id) const = 0;
};

}  // namespace platform
