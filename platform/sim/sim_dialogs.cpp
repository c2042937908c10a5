// The program's dialogs and controls, and what the user does with them.
#include <algorithm>
#include <climits>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_window.h"

namespace sim {

using platform::ControlKind;
using platform::LResult;
namespace cs = platform::cs;

namespace {

// Dialog units to pixels for an 8-point MS Sans Serif template (base units 6 x 13).
int duX(int du) {
    // Integer division drops the fraction, so 50 units give 75 pixels and 5 units give 7, not 7.5.
    return du * 6 / 4;
}
// Rounds down in the same way: 14 units are 182 / 8, which gives 22 pixels.
int duY(int du) {
    return du * 13 / 8;
}

// Without horizontal scrolling a multi-line edit wraps at its width: about one average
// character per 6 pixels, less the scroll bar.
int wrapWidthOf(const platform::ControlTemplate& c) {
    // A control 200 units wide is 300 pixels, less 20 is 280, and 280 / 6 gives a wrap at 46
    // characters. The lower bound of 1 covers controls too narrow to leave any room, where the
    // quotient would be zero or negative.
    return std::max(1, (duX(c.cx) - 20) / 6);
}

// The hotkey control's rule bit for a set of modifier flags (HKCOMB_*).
unsigned combinationBit(unsigned flags) {
    // Each of the eight combinations of the three modifiers has exactly one bit, so a mask can
    // forbid Shift+Control (0x10) and still allow Shift alone (0x02). Other flags, such as the
    // extended-key flag, play no part.
    const bool s = flags & platform::hotkeyf::shift, c = flags & platform::hotkeyf::control,
               a = flags & platform::hotkeyf::alt;
    if (!s && !c && !a) return 0x01;
    if (s && !c && !a) return 0x02;
    if (!s && c && !a) return 0x04;
    if (!s && !c && a) return 0x08;
    if (s && c && !a) return 0x10;
    if (s && !c && a) return 0x20;
    if (!s && c && a) return 0x40;
    return 0x80;
}

}  // namespace

// ---- DialogHost --------------------------------------------------------------------

WindowHandle SimDesktop::createDialog(const platform::DialogTemplate& tmpl, WindowHandle owner,
                                      platform::DialogSink& sink) {
    // This reference is used again after newWindow has run for every control, so the code relies
    // on a window staying in place while others are added.
    Window& dlg = newWindow();
    dlg.kind = Window::Kind::dialog;
    dlg.title = tmpl.caption;
    dlg.owner = owner;
    dlg.sink = &sink;
    dlg.templateId = tmpl.id;
    // The cascade step grows with the number of different template ids created so far, not with
    // the number of dialogs. The very first dialog gets offset 0; a second one, from the same or
    // another template, gets 30.
    const int offset = 30 * static_cast<int>(m_dialogsCreated.size());
    // Only the size is converted from dialog units; the template's position is taken as pixels. A
    // template of 200 by 100 units becomes 300 + 6 by 162 + 25 pixels.
    dlg.rect = {tmpl.x + offset, tmpl.y + offset, tmpl.x + offset + duX(tmpl.cx) + 6,
                tmpl.y + offset + duY(tmpl.cy) + 25};
    const auto origin = dlg.clientOrigin();
    for (const auto& c : tmpl.controls) {
        Window& ctl = newWindow();
        ctl.kind = Window::Kind::control;
        ctl.parent = dlg.handle;
        ctl.controlId = c.id;
        ctl.controlKind = c.kind;
        ctl.style = c.style;
        ctl.visible = (c.style & cs::visible) != 0;
        ctl.enabled = (c.style & cs::disabled) == 0;
        // Each far edge is converted from the summed units, not by adding a converted width, so
        // neighbouring controls meet without rounding gaps. With x 5 and cx 5 the right edge is
        // duX(10) = 15, whereas duX(5) + duX(5) would be 14.
        ctl.rect = {origin.x + duX(c.x), origin.y + duY(c.y), origin.x + duX(c.x + c.cx),
                    origin.y + duY(c.y + c.cy)};
        // A multi-line edit keeps its text in the edit model and the other kinds keep it in title;
        // typeText makes the same split. With autoHScroll no wrap width is set, so lines stay as
        // long as they are.
        if (c.kind == ControlKind::multiLineEdit) {
            if (!(c.style & cs::autoHScroll)) ctl.edit.setWrapWidth(wrapWidthOf(c));
            ctl.edit.setText(c.text);
        } else
            ctl.title = c.text;
        dlg.children.push_back(ctl.handle);
    }
    m_zOrder.push_back(dlg.handle);
    ++m_dialogsCreated[tmpl.id];
    // The handle is copied out before the sink is called, because the program's handler may
    // destroy the dialog and dlg must not be touched after that.
    const WindowHandle h = dlg.handle;
    // The sink learns its window handle before the first message arrives. By then all controls
    // exist, so the initDialog handler can already fill them.
    sink.attachWindow(h);
    sink.handleMessage(platform::msg::initDialog, 0, 0);
    return h;
}

void SimDesktop::showDialog(WindowHandle dialog, bool focusFirstTabStop) {
    Window& dlg = require(dialog, "showDialog");
    dlg.visible = true;
    dlg.minimized = false;
    // Remembered by template id rather than by handle, so dialogWasShown can still answer once the
    // dialog itself is gone.
    m_dialogsShown.insert(dlg.templateId);
    setForegroundWindow(dialog);
    // Children are in template order, so the first visible, enabled tab stop of the template gets
    // the focus. If none qualifies, or the caller declines, this step leaves m_focus alone.
    if (focusFirstTabStop) {
        for (auto child : dlg.children) {
            const Window* c = find(child);
            if (c && c->visible && c->enabled && (c->style & cs::tabStop)) {
                m_focus = child;
                break;
            }
        }
    }
}

// A handle that no longer names a window is ignored here, unlike in showDialog, which goes through
// require.
void SimDesktop::enableWindow(WindowHandle window, bool enable) {
    if (Window* w = find(window)) w->enabled = enable;
}

void SimDesktop::destroyWindow(WindowHandle window) {
    Window* w = find(window);
    if (!w) return;
    // The sink hears of the destruction while the window and its controls can still be looked up.
    // Afterwards the window is removed by handle and not through w, since the handler may have
    // changed the window table.
    if (w->sink) w->sink->handleMessage(platform::msg::destroy, 0, 0);
    removeWindow(window);
}

int SimDesktop::dialogsCreated(int templateId) const {
    // Looks the id up with find, as operator[] would add an entry and is not available on a const
    // map. A template that was never created counts as 0.
    auto it = m_dialogsCreated.find(templateId);
    return it == m_dialogsCreated.end() ? 0 : it->second;
}

bool SimDesktop::dialogWasShown(int templateId) const {
    return m_dialogsShown.count(templateId) > 0;
}

// ---- DialogControls ----------------------------------------------------------------

WindowHandle SimDesktop::dialogItem(WindowHandle dialog, int controlId) {
    const Window* dlg = find(dialog);
    if (!dlg) return {};
    // Hotkey controls are passed over because createHotkeyControl gives them no id;
    // hotkeyControlOf finds them by their flag. If two controls share an id, the one earlier in
    // the template wins.
    for (auto child : dlg->children)
        if (const Window* c = find(child); c && c->controlId == controlId && !c->isHotkeyControl)
            return child;
    return {};
}

int SimDesktop::buttonCheck(WindowHandle control) {
    // A null or stale handle reads as unchecked, so the result of dialogItem can be passed on
    // without a test.
    const Window* c = find(control);
    return c ? c->check : 0;
}

// Changes the state without sending a command to the dialog; only the user's click does that.
void SimDesktop::setButtonCheck(WindowHandle control, int state) {
    if (Window* c = find(control)) c->check = state;
}

void SimDesktop::listReset(WindowHandle list) {
    if (Window* c = find(list)) {
        c->items.clear();
        // The selection has to go together with the rows, or the old index would point into a list
        // that no longer has that row. -1 stands for no selection.
        c->curSel = -1;
    }
}

int SimDesktop::listAddString(WindowHandle list, const std::string& text) {
    Window* c = find(list);
    if (!c) return -1;
    // In a sorted list a new entry goes behind its equals: adding "b" to a, b, c returns index 2.
    // Strings compare by character code, so capitals come before small letters. The binary search
    // relies on the items already being in order.
    if (c->style & cs::sorted) {
        auto at = std::upper_bound(c->items.begin(), c->items.end(), text);
        return static_cast<int>(c->items.insert(at, text) - c->items.begin());
    }
    c->items.push_back(text);
    return static_cast<int>(c->items.size()) - 1;
}

int SimDesktop::listCurSel(WindowHandle list) {
    const Window* c = find(list);
    return c ? c->curSel : -1;
}

std::string SimDesktop::listText(WindowHandle list, int index) {
    const Window* c = find(list);
    // An index of -1, which listCurSel returns when nothing is selected, yields an empty string
    // instead of an access outside the vector.
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
    return c->items[static_cast<std::size_t>(index)];
}

int SimDesktop::listCount(WindowHandle list) {
    const Window* c = find(list);
    return c ? static_cast<int>(c->items.size()) : 0;
}

void SimDesktop::listSetItemHeight(WindowHandle list, int pixels) {
    if (Window* c = find(list)) c->itemHeight = pixels;
}

platform::FontHandle SimDesktop::createPointFont(int tenthsOfPoint, const std::string& face) {
    // A size of zero or less, or a missing face name, fails with an empty handle and uses up no
    // font number.
    if (tenthsOfPoint <= 0 || face.empty()) return {};
    const platform::FontHandle f{m_nextFont++};
    // The map records whether a font is alive: true from here on, false after deleteFont. Neither
    // size nor face is kept.
    m_fonts[f.value] = true;
    return f;
}

void SimDesktop::deleteFont(platform::FontHandle font) {
    // The entry is switched off rather than erased, and the count test keeps operator[] from
    // adding a font that was never created. Controls that use the font keep their handle, so
    // controlFont together with fontAlive shows a control left with a deleted font.
    if (m_fonts.count(font.value)) m_fonts[font.value] = false;
}

void SimDesktop::setFont(WindowHandle control, platform::FontHandle font) {
    if (Window* c = find(control)) c->font = font;
}

bool SimDesktop::fontAlive(platform::FontHandle font) const {
    auto it = m_fonts.find(font.value);
    return it != m_fonts.end() && it->second;
}

platform::FontHandle SimDesktop::controlFont(WindowHandle control) const {
    const Window* c = find(control);
    return c ? c->font : platform::FontHandle{};
}

int SimDesktop::editLineCount(WindowHandle edit) {
    const Window* c = find(edit);
    return c ? c->edit.lineCount() : 0;
}

int SimDesktop::editLineIndex(WindowHandle edit, int line) {
    const Window* c = find(edit);
    // -1 means that there is no such control, since 0 is a valid character index for the first
    // line.
    return c ? c->edit.lineIndex(line) : -1;
}

int SimDesktop::editGetLine(WindowHandle edit, int line, char* buffer, int capacity) {
    const Window* c = find(edit);
    // When the control is missing, the buffer is left untouched and the length is 0; editGetText,
    // in contrast, writes a terminator.
    return c ? c->edit.getLine(line, buffer, capacity) : 0;
}

std::pair<int, int> SimDesktop::editGetSel(WindowHandle edit) {
    const Window* c = find(edit);
    return c ? c->edit.getSel() : std::pair<int, int>{0, 0};
}

void SimDesktop::editSetSel(WindowHandle edit, int start, int end) {
    if (Window* c = find(edit)) c->edit.setSel(start, end);
}

void SimDesktop::editReplaceSel(WindowHandle edit, const std::string& text) {
    if (Window* c = find(edit)) c->edit.replaceSel(text);
}

void SimDesktop::editScrollCaret(WindowHandle edit) {
    if (Window* c = find(edit)) c->edit.scrollCaret();
}

int SimDesktop::editLongestUnbrokenRun(WindowHandle edit) {
    const Window* c = find(edit);
    return c ? c->edit.longestUnbrokenRun() : 0;
}

// Answers from the template alone, before any window exists. It uses the same wrapWidthOf as
// createDialog, so the figure agrees with the wrap width the control will get, such as 46 for a
// width of 200 units. INT_MAX stands for an edit that scrolls sideways and does not wrap.
int SimDesktop::editLongestUnbrokenRunOf(const platform::DialogTemplate&,
                                         const platform::ControlTemplate& control) {
    if (control.kind != ControlKind::multiLineEdit) return 0;
    return (control.style & cs::autoHScroll) ? INT_MAX : wrapWidthOf(control);
}

int SimDesktop::editGetText(WindowHandle edit, char* buffer, int capacity) {
    const Window* c = find(edit);
    if (!c) {
        // Leaves a valid empty string for a caller that ignores the return value; a capacity of 0
        // means that not even the terminator fits.
        if (capacity > 0) buffer[0] = '\0';
        return 0;
    }
    return c->edit.getText(buffer, capacity);
}

// Position and size are pixels relative to the dialog's client area, with no conversion from
// dialog units. The control joins the dialog's children but gets no id and no kind, so other code
// has to recognise it by isHotkeyControl.
WindowHandle SimDesktop::createHotkeyControl(WindowHandle parent, platform::Point topLeft, int width,
                                             int height) {
    Window* dlg = find(parent);
    if (!dlg) return {};
    Window& ctl = newWindow();
    ctl.kind = Window::Kind::control;
    ctl.parent = parent;
    ctl.isHotkeyControl = true;
    ctl.visible = true;
    const auto origin = dlg->clientOrigin();
    ctl.rect = {origin.x + topLeft.x, origin.y + topLeft.y, origin.x + topLeft.x + width,
                origin.y + topLeft.y + height};
    dlg->children.push_back(ctl.handle);
    return ctl.handle;
}

// Only stores the rules. They take effect in typeIntoHotkeyControl, where invalidMask is tested
// against the bit from combinationBit.
void SimDesktop::hotkeySetRules(WindowHandle control, unsigned invalidMask, unsigned replacementModifiers) {
    if (Window* c = find(control)) {
        c->hotkeyInvalid = invalidMask;
        c->hotkeyReplacement = replacementModifiers;
    }
}

void SimDesktop::hotkeySet(WindowHandle control, int virtualKey, unsigned modifierFlags) {
    // Packs the key into the low byte and the flags into the next one: key 0x41 with flags 0x02
    // becomes 0x0241. The rules are not applied here, so the program can set a combination that
    // typing would replace.
    if (Window* c = find(control))
        c->hotkeyValue = (virtualKey & 0xFF) | static_cast<int>((modifierFlags & 0xFF) << 8);
}

int SimDesktop::hotkeyGet(WindowHandle control) {
    const Window* c = find(control);
    return c ? c->hotkeyValue : 0;
}

// ---- what the user does with dialogs -------------------------------------------

WindowHandle SimDesktop::topDialog() const {
    // Goes through the window table from its last key to its first, not through m_zOrder. Disabled
    // dialogs are passed over, so an owner that was disabled for a modal dialog is not picked.
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        const Window& w = *it->second;
        if (w.kind == Window::Kind::dialog && w.visible && w.enabled) return w.handle;
    }
    return {};
}

// Hidden and disabled dialogs are found too. If several share a title, the first in table order is
// returned.
WindowHandle SimDesktop::dialogWithTitle(const std::string& title) const {
    for (const auto& [id, w] : m_windows)
        if (w->kind == Window::Kind::dialog && w->title == title) return w->handle;
    return {};
}

// An empty handle stands for the dialog the user would be working in. A handle that is given comes
// back unchecked, so callers still have to look it up.
WindowHandle SimDesktop::resolveDialog(WindowHandle dialog) const {
    const WindowHandle h = dialog ? dialog : topDialog();
    if (!h) throw SimScriptError("no dialog of the program takes input now");
    return h;
}

// The gate for user actions on a control: it throws whenever a real user could not reach the
// control, so a script stops at the wrong step instead of changing hidden state. The returned
// reference holds only as long as the control exists.
SimDesktop::Window& SimDesktop::controlOf(WindowHandle dialog, int controlId, const char* what) {
    const WindowHandle dlgHandle = resolveDialog(dialog);
    Window& dlg = require(dlgHandle, what);
    // m_openBoxes holds indexes into m_boxes. This test comes before the one for a disabled
    // dialog, so that the error names the message box that has to be answered first.
    for (std::size_t i : m_openBoxes)
        if (m_boxes[i].owner == dlgHandle)
            throw SimScriptError(std::string(what) + ": the dialog '" + dlg.title +
                                 "' waits for the message box \"" + m_boxes[i].text + "\"");
    if (!dlg.visible || !dlg.enabled)
        throw SimScriptError(std::string(what) + ": the dialog '" + dlg.title + "' takes no input");
    Window* ctl = find(dialogItem(dlgHandle, controlId));
    if (!ctl)
        throw SimScriptError(std::string(what) + ": '" + dlg.title + "' has no control " +
                             std::to_string(controlId));
    if (!ctl->visible || !ctl->enabled)
        throw SimScriptError(std::string(what) + ": control " + std::to_string(controlId) +
                             " cannot be used");
    return *ctl;
}

// Control id and notification code travel together in the first parameter and the control's handle
// in the second. That handle is empty when the dialog has no such control, which can happen with
// the answers sent by pressEscape and pressEnter.
void SimDesktop::sendCommand(Window& dialog, int controlId, unsigned code) {
    const WindowHandle ctl = dialogItem(dialog.handle, controlId);
    sendMessage(dialog.handle, platform::msg::command,
                platform::makeWParam(static_cast<unsigned>(controlId), code), platform::toLParam(ctl));
}

void SimDesktop::click(int controlId, WindowHandle dialog) {
    Window& ctl = controlOf(dialog, controlId, "click");
    // Taken from the control's parent because the dialog argument may be empty, meaning the top
    // dialog.
    Window& dlg = require(ctl.parent, "click");
    // The box flips before the command is sent, so a handler that calls buttonCheck sees the new
    // state. Any nonzero state turns to 0.
    if (ctl.controlKind == ControlKind::checkBox) ctl.check = ctl.check ? 0 : 1;
    if (ctl.controlKind == ControlKind::pushButton || ctl.controlKind == ControlKind::checkBox)
        m_focus = ctl.handle;
    // Comes last because the handler may destroy the dialog, and with it ctl and dlg.
    sendCommand(dlg, controlId, platform::notify::buttonClicked);
}

// Replaces the whole content instead of adding to it, and sends the dialog no notification.
void SimDesktop::typeText(int controlId, const std::string& text, WindowHandle dialog) {
    Window& ctl = controlOf(dialog, controlId, "typeText");
    if (ctl.controlKind != ControlKind::edit && ctl.controlKind != ControlKind::multiLineEdit)
        throw SimScriptError("typeText: control " + std::to_string(controlId) + " is no edit field");
    if (ctl.style & cs::readOnly) throw SimScriptError("typeText: the field is read-only");
    m_focus = ctl.handle;
    if (ctl.isMultiLineEdit())
        ctl.edit.setText(text);
    else
        ctl.title = text;
}

WindowHandle SimDesktop::hotkeyControlOf(WindowHandle dialog) const {
    const Window* dlg = find(dialog);
    if (!dlg) return {};
    for (auto child : dlg->children)
        if (const Window* c = find(child); c && c->isHotkeyControl) return child;
    return {};
}

int SimDesktop::hotkeyControlValue(WindowHandle control) const {
    const Window* c = find(control);
    return c ? c->hotkeyValue : 0;
}

void SimDesktop::clickIntoHotkeyControl(WindowHandle dialog) {
    const WindowHandle ctl = hotkeyControlOf(resolveDialog(dialog));
    if (!ctl) throw SimScriptError("clickIntoHotkeyControl: the dialog has no hotkey control");
    // typeIntoHotkeyControl acts on whatever has the focus, so a script has to come through here,
    // or focus the control in some other way, before it types.
    m_focus = ctl;
}

void SimDesktop::typeIntoHotkeyControl(int virtualKey, unsigned modifierFlags) {
    Window* c = find(m_focus);
    if (!c || !c->isHotkeyControl)
        throw SimScriptError("typeIntoHotkeyControl: no hotkey control has the focus");
    // Shift, Control and Alt are judged by the rules, while the extended-key flag is added
    // afterwards so that a replacement cannot lose it. With invalid mask 0x01 and replacement
    // 0x06, key 0x41 typed without modifiers has bit 0x01, takes flags 0x06 and is stored as
    // 0x0641.
    unsigned flags = modifierFlags & 0x07;
    if (c->hotkeyInvalid & combinationBit(flags)) flags = c->hotkeyReplacement & 0x07;
    flags |= modifierFlags & platform::hotkeyf::ext;
    c->hotkeyValue = (virtualKey & 0xFF) | static_cast<int>(flags << 8);
}

void SimDesktop::selectListItem(int controlId, int index, WindowHandle dialog) {
    Window& ctl = controlOf(dialog, controlId, "selectListItem");
    // -1 is allowed and clears the selection.
    if (index < -1 || index >= static_cast<int>(ctl.items.size()))
        throw SimScriptError("selectListItem: no item " + std::to_string(index));
    // Compared before the assignment: choosing the row that is already selected sends no notice,
    // and neither does a list without the notify style.
    const bool changed = ctl.curSel != index;
    ctl.curSel = index;
    m_focus = ctl.handle;
    if (changed && (ctl.style & cs::notify))
        sendCommand(require(ctl.parent, "list"), controlId, platform::notify::listSelChange);
}

void SimDesktop::doubleClickListItem(int controlId, int index, WindowHandle dialog) {
    Window& ctl = controlOf(dialog, controlId, "doubleClickListItem");
    // Kept apart from ctl because the selection notice below runs the program's handler, which may
    // destroy the dialog.
    const WindowHandle parent = ctl.parent;
    selectListItem(controlId, index, dialog);
    // Looked up afresh after that handler. If the list is gone, the double-click notice is dropped
    // without an error.
    Window* list = find(dialogItem(parent, controlId));
    if (list && (list->style & cs::notify))
        sendCommand(require(parent, "list"), controlId, platform::notify::listDblClk);
}

// Arrives as a click on the cancel answer, whether or not the dialog has such a button.
void SimDesktop::pressEscape(WindowHandle dialog) {
    Window& dlg = require(resolveDialog(dialog), "pressEscape");
    sendCommand(dlg, platform::kAnswerCancel, platform::notify::buttonClicked);
}

void SimDesktop::pressEnter(WindowHandle dialog) {
    Window& dlg = require(resolveDialog(dialog), "pressEnter");
    int id = platform::kAnswerOk;
    const Window* f = find(m_focus);
    // A focused push button of this dialog wins over the default button. The flag test is needed
    // because a hotkey control's controlKind is not set when it is created.
    if (f && f->parent == dlg.handle && f->controlKind == ControlKind::pushButton && !f->isHotkeyControl) {
        id = f->controlId;
    } else {
        // The loop does not stop at a match, so the last button with the default style counts;
        // without one, the OK answer stays.
        for (auto child : dlg.children)
            if (const Window* c = find(child);
                c && c->controlKind == ControlKind::pushButton && (c->style & cs::defaultButton))
                id = c->controlId;
    }
    sendCommand(dlg, id, platform::notify::buttonClicked);
}

// Only sends the close command; whether the window goes away is up to its handler.
void SimDesktop::clickCaptionClose(WindowHandle window) {
    const WindowHandle h = resolveDialog(window);
    sendMessage(h, platform::msg::sysCommand, platform::sc::close, 0);
}

void SimDesktop::chooseSystemMenu(unsigned commandId, WindowHandle window) {
    const WindowHandle h = resolveDialog(window);
    sendMessage(h, platform::msg::sysCommand, commandId, 0);
}

void SimDesktop::chooseSystemMenuItem(const std::string& text, WindowHandle window) {
    const WindowHandle h = resolveDialog(window);
    const Window& w = require(h, "chooseSystemMenuItem");
    // Texts and ids are parallel lists. Entries of the menu itself are tried before submenu paths,
    // and the function returns right after sending, since the handler may change the menu or
    // destroy the window that w refers to.
    for (std::size_t i = 0; i < w.systemMenu.size(); ++i)
        if (w.systemMenu[i] == text) {
            sendMessage(h, platform::msg::sysCommand, w.systemMenuIds[i], 0);
            return;
        }
    for (std::size_t i = 0; i < w.submenuPaths.size(); ++i)
        if (w.submenuPaths[i] == text) {
            sendMessage(h, platform::msg::sysCommand, w.submenuIds[i], 0);
            return;
        }
    throw SimScriptError("chooseSystemMenuItem: the menu has no item \"" + text + "\"");
}

// Returns the window's own answer. An empty handle is not replaced by the top dialog here.
LResult SimDesktop::queryEndSession(WindowHandle window) {
    return sendMessage(window, platform::msg::queryEndSession, 0, 0);
}

// Goes through controlOf, so a field the user could not reach is refused, while the program's
// editSetSel has no such check.
void SimDesktop::selectInTextView(int controlId, int start, int end, WindowHandle dialog) {
    Window& ctl = controlOf(dialog, controlId, "selectInTextView");
    if (!ctl.isMultiLineEdit()) throw SimScriptError("selectInTextView: not a multi-line edit");
    ctl.edit.setSel(start, end);
}

// ---- what can be seen in dialogs ------------------------------------------------

std::string SimDesktop::controlText(WindowHandle dialog, int controlId) const {
    // The cast is needed because dialogItem is not const, although it only searches. This group of
    // readers skips controlOf on purpose of looking only: hidden or disabled controls can be read
    // too.
    auto* self = const_cast<SimDesktop*>(this);
    return self->getWindowText(self->dialogItem(dialog, controlId));
}

int SimDesktop::controlCheck(WindowHandle dialog, int controlId) const {
    auto* self = const_cast<SimDesktop*>(this);
    return self->buttonCheck(self->dialogItem(dialog, controlId));
}

std::vector<std::string> SimDesktop::listItems(WindowHandle dialog, int controlId) const {
    auto* self = const_cast<SimDesktop*>(this);
    const Window* c = find(self->dialogItem(dialog, controlId));
    return c ? c->items : std::vector<std::string>{};
}

int SimDesktop::listSelection(WindowHandle dialog, int controlId) const {
    auto* self = const_cast<SimDesktop*>(this);
    return self->listCurSel(self->dialogItem(dialog, controlId));
}

int SimDesktop::listItemHeight(WindowHandle dialog, int controlId) const {
    auto* self = const_cast<SimDesktop*>(this);
    const Window* c = find(self->dialogItem(dialog, controlId));
    return c ? c->itemHeight : 0;
}

// The pointer leads into the control's window and is good only while that control exists. It is
// null for any other kind of control.
SimTextEdit* SimDesktop::textEdit(WindowHandle dialog, int controlId) {
    Window* c = find(dialogItem(dialog, controlId));
    return c && c->isMultiLineEdit() ? &c->edit : nullptr;
}

platform::Rect SimDesktop::controlRectPixels(WindowHandle control) const {
    const Window* c = find(control);
    return c ? c->rect : platform::Rect{};
}

}  // namespace sim
