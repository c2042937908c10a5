/*
 * Builds the program's dialog layouts as plain data and hands them out by id. EditionResources
 * makes the templates once, in its constructor, and later requests only look them up. A template
 * gets its frame and size first, then its controls one by one through a helper that also makes
 * them visible. The freeEdition flag chooses texts and sizes and whether the check dialog exists
 * at all. Positions are absolute, so a control that moves or grows has to be checked by hand
 * against its neighbours and the dialog's size.
 */
#include "resources/templates.h"

#include "resources/product_info.h"
#include "resources/resource_ids.h"
#include "resources/version.h"

namespace resources {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
namespace cs = platform::cs;
namespace ds = platform::ds;

namespace {

ControlTemplate control(int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
                        unsigned style) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.text = text;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    // Visible is added whatever the caller passes, so leaving it out of the style does not hide a
    // control. A hidden one needs the bit cleared on the returned copy.
    c.style = style | cs::visible;
    return c;
}

}  // namespace

DialogTemplate mainDialogTemplate(bool freeEdition) {
    DialogTemplate t;
    t.id = IDD_MAIN;
    t.caption = "Quendra  ";
    t.style = ds::extended | ds::popup | ds::visible | ds::caption | ds::sysMenu | ds::minimizeBox |
              ds::modalFrame | ds::appWindow | ds::setFont;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.cx = 206;
    // The free edition is 18 units taller to hold its buy button: Advanced ends at 115 + 19 = 134,
    // where the button starts, and the button ends at 134 + 19 = 153.
    t.cy = freeEdition ? 153 : 135;
    t.controls.push_back(control(IDC_STATIC, ControlKind::staticText,
                                 "Push the HotKey (specified above) while inside any application to "
                                 "spellcheck the current selection (and only the current selection). "
                                 "You must select text to check it.  Note that the current contents of "
                                 "the clipboard will be lost.",
                                 13, 60, 180, 40, cs::leftAlign | cs::group));
    if (freeEdition)
        t.controls.push_back(control(IDC_BUY, ControlKind::pushButton, "Like Quendra? Consider buying Vorlix",
                                     0, 134, 206, 19, cs::tabStop));
    // The box spans x 4 to 202 and y 4 to 50, and the hotkey controls have to stay within it:
    // Change, the one furthest right, ends at 153 + 45 = 198.
    t.controls.push_back(control(IDC_STATIC, ControlKind::groupBox, "Spellcheck Hotkey", 4, 4, 198, 46, 0));
    t.controls.push_back(control(IDC_ALT, ControlKind::checkBox, "Alt", 61, 13, 29, 13, cs::tabStop));
    t.controls.push_back(control(IDC_CONTROL, ControlKind::checkBox, "Control", 10, 13, 43, 13, cs::tabStop));
    t.controls.push_back(control(IDC_SHIFT, ControlKind::checkBox, "Shift", 106, 13, 36, 13, cs::tabStop));
    t.controls.push_back(control(IDC_WINKEY, ControlKind::checkBox, "WinKey", 152, 13, 44, 13, cs::tabStop));
    // The label takes the room up to the hotkey control, and the control and Change move
    // right by as much: fonts with Arial's widths (what Windows' dialog fonts become under
    // Wine) need a few pixels more than 76 units for it, and wrapped it was cut off.
    t.controls.push_back(control(IDC_KEY_LABEL, ControlKind::staticText, "Enter primary key here:", 9, 34, 83,
                                 11, cs::group | cs::leftAlign));
    t.controls.push_back(
        control(IDC_CHANGE_HOTKEY, ControlKind::pushButton, "Change", 153, 31, 45, 14, cs::tabStop));
    // Sits between the label, which ends at 9 + 83 = 92, and Change, which starts at 153. It is
    // kept in a variable so that its style can be altered before the template takes its copy.
    ControlTemplate spot =
        control(IDC_HOTKEY_SPOT, ControlKind::staticText, "hkc loc", 94, 31, 27, 14, cs::centerImage);
    spot.style &= ~cs::visible;
    t.controls.push_back(spot);
    t.controls.push_back(control(IDC_ADVANCED, ControlKind::pushButton, "Advanced configuration options", 0,
                                 115, 206, 19, cs::tabStop));
    return t;
}

DialogTemplate aboutDialogTemplate(bool freeEdition) {
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = freeEdition ? "About Quendra" : "About Vorlix";
    t.style = ds::popup | ds::caption | ds::sysMenu | ds::modalFrame | ds::setFont;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    // The two text lines end at 82 + 119 = 201, exactly the free edition's width, so a longer line
    // there needs a wider dialog too.
    t.cx = freeEdition ? 201 : 234;
    t.cy = 55;
    ControlTemplate icon = control(IDC_STATIC, ControlKind::icon, "", 19, 16, freeEdition ? 20 : 21, 20, 0);
    icon.iconId = IDI_LARGE;
    t.controls.push_back(icon);
    // The version is joined to the text as adjacent string literals, so SPELL_PRODUCT_VERSION has
    // to be a macro that expands to a literal; a constant would not compile here.
    t.controls.push_back(control(
        IDC_STATIC, ControlKind::staticText,
        freeEdition ? "Quendra Version " SPELL_PRODUCT_VERSION : "Vorlix Version " SPELL_PRODUCT_VERSION, 82,
        8, 119, 8, cs::noPrefix | cs::group | cs::leftAlign));
    t.controls.push_back(control(IDC_PRODUCT_PAGE, ControlKind::staticText, kProductPage, 82, 26, 119, 8,
                                 cs::noPrefix | cs::group | cs::leftAlign));
    return t;
}

DialogTemplate spellCheckDialogTemplate() {
    DialogTemplate t;
    t.id = IDD_SPELLCHECK;
    t.caption = "Spell Check";
    t.style = ds::popup | ds::caption | ds::sysMenu | ds::modalFrame | ds::setFont;
    t.fontFace = "MS Sans Serif";
    t.fontPoints = 8;
    t.cx = 288;
    t.cy = 233;
    t.controls.push_back(control(IDC_WORD, ControlKind::edit, "", 63, 123, 160, 14,
                                 cs::autoHScroll | cs::border | cs::tabStop));
    // Ends at 142 + 87 = 229, four units above the dialog's lower edge.
    t.controls.push_back(control(IDC_SUGGESTIONS, ControlKind::listBox, "", 63, 142, 160, 87,
                                 cs::notify | cs::noIntegralHeight | cs::vScroll | cs::border | cs::tabStop));
    t.controls.push_back(control(IDC_CHANGE, ControlKind::pushButton, "&Change", 230, 123, 52, 14,
                                 cs::defaultButton | cs::tabStop));
    t.controls.push_back(control(IDC_SKIP, ControlKind::pushButton, "&Skip", 230, 142, 52, 14, cs::tabStop));
    t.controls.push_back(
        control(IDC_DEFINE, ControlKind::pushButton, "&Define", 230, 161, 52, 14, cs::tabStop));
    t.controls.push_back(control(IDC_ADD, ControlKind::pushButton, "&Add", 230, 215, 52, 14, cs::tabStop));
    ControlTemplate undo = control(IDC_UNDO, ControlKind::pushButton, "&Undo", 5, 167, 52, 14, cs::tabStop);
    // Undo starts hidden but keeps its place in the left column, from 167 to 181, above Close at
    // 190.
    undo.style &= ~cs::visible;
    t.controls.push_back(undo);
    t.controls.push_back(control(1, ControlKind::pushButton, "Close", 5, 190, 52, 14, cs::tabStop));
    t.controls.push_back(control(2, ControlKind::pushButton, "Cancel", 5, 210, 52, 14, cs::tabStop));
    t.controls.push_back(control(IDC_TEXT, ControlKind::multiLineEdit, "", 0, 0, 287, 119,
                                 cs::readOnly | cs::autoVScroll | cs::noHideSel | cs::vScroll | cs::border |
                                     cs::staticEdge | cs::tabStop));
    t.controls.push_back(control(IDC_WORD_LABEL, ControlKind::staticText, "Unknown word:", 6, 125, 51, 12,
                                 cs::leftAlign | cs::group));
    t.controls.push_back(
        control(IDC_SINGLE_CLICK, ControlKind::checkBox, "Single Click", 5, 141, 53, 10, cs::tabStop));
    // Starts empty and fits between Define, which ends at 161 + 14 = 175, and Add at 215: its own
    // span is 180 to 212.
    t.controls.push_back(
        control(IDC_DICTIONARY_LABEL, ControlKind::staticText, "", 230, 180, 56, 32, cs::leftAlign));
    return t;
}

EditionResources::EditionResources(bool freeEdition) {
    m_dialogs.emplace(IDD_MAIN, mainDialogTemplate(freeEdition));
    m_dialogs.emplace(IDD_ABOUTBOX, aboutDialogTemplate(freeEdition));
    // Without this entry a request for IDD_SPELLCHECK in the free edition gets null.
    if (!freeEdition) m_dialogs.emplace(IDD_SPELLCHECK, spellCheckDialogTemplate());
}

// The pointer leads into the map, so it is good only as long as this object lives; nothing changes
// the map after construction. An unknown id gives null, which the caller has to check.
const platform::DialogTemplate* EditionResources::dialog(int id) const {
    auto it = m_dialogs.find(id);
    return it == m_dialogs.end() ? nullptr : &it->second;
}

}  // namespace resources
