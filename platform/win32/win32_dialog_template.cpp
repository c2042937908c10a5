/*
 * Turns the program's own dialog description into the extended dialog template that Windows reads
 * from memory. buildDialogTemplateEx writes the header, the optional font and then one item per
 * control through Writer, taking style bits from dialogStyles and controlStyles and the window
 * class from controlClassAtom. The format has no field names or offsets, so the order, width and
 * padding of the writes are what give each value its meaning.
 */
#include "platform/win32/win32_dialog_template.h"

#include <cstring>
#include <string>

#include "platform/win32/win32_utf.h"

namespace win32desk {

using platform::ControlKind;
namespace cs = platform::cs;
namespace ds = platform::ds;

namespace {

// Windows' style bits, by their documented values.
constexpr std::uint32_t WS_POPUP_ = 0x80000000;
constexpr std::uint32_t WS_CHILD_ = 0x40000000;
constexpr std::uint32_t WS_VISIBLE_ = 0x10000000;
constexpr std::uint32_t WS_DISABLED_ = 0x08000000;
constexpr std::uint32_t WS_CAPTION_ = 0x00C00000;
constexpr std::uint32_t WS_BORDER_ = 0x00800000;
constexpr std::uint32_t WS_VSCROLL_ = 0x00200000;
constexpr std::uint32_t WS_SYSMENU_ = 0x00080000;
constexpr std::uint32_t WS_GROUP_ = 0x00020000;
// The same bit as WS_GROUP_: Windows reads it as a minimize box on a window with a caption and as
// the start of a group on a control. dialogStyles uses this name and controlStyles the other.
constexpr std::uint32_t WS_MINIMIZEBOX_ = 0x00020000;
constexpr std::uint32_t WS_TABSTOP_ = 0x00010000;
constexpr std::uint32_t WS_EX_STATICEDGE_ = 0x00020000;
constexpr std::uint32_t WS_EX_APPWINDOW_ = 0x00040000;
// The low 16 bits belong to the window class, so values repeat from here on: 0x80 is a modal frame
// on a dialog, no prefix on a static and horizontal scrolling on an edit. Each may be combined
// only with its own class.
constexpr std::uint32_t DS_SETFONT_ = 0x40;
constexpr std::uint32_t DS_MODALFRAME_ = 0x80;
constexpr std::uint32_t SS_ICON_ = 0x03;
constexpr std::uint32_t SS_NOPREFIX_ = 0x80;
constexpr std::uint32_t SS_CENTERIMAGE_ = 0x200;
constexpr std::uint32_t BS_DEFPUSHBUTTON_ = 0x01;
constexpr std::uint32_t BS_AUTOCHECKBOX_ = 0x03;
constexpr std::uint32_t BS_GROUPBOX_ = 0x07;
constexpr std::uint32_t ES_MULTILINE_ = 0x04;
constexpr std::uint32_t ES_AUTOVSCROLL_ = 0x40;
constexpr std::uint32_t ES_AUTOHSCROLL_ = 0x80;
constexpr std::uint32_t ES_NOHIDESEL_ = 0x100;
constexpr std::uint32_t ES_READONLY_ = 0x800;
constexpr std::uint32_t LBS_NOTIFY_ = 0x01;
constexpr std::uint32_t LBS_SORT_ = 0x02;
constexpr std::uint32_t LBS_NOINTEGRALHEIGHT_ = 0x100;

// Little-endian bytes, padded to DWORDs where the format asks.
class Writer {
public:
    void word(std::uint16_t v) {
        m_bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void dword(std::uint32_t v) {
        word(static_cast<std::uint16_t>(v & 0xFFFF));
        word(static_cast<std::uint16_t>(v >> 16));
    }
    // Negative coordinates keep their two's complement form: -1 is written as 0xFFFF.
    void signedWord(int v) { word(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))); }
    void byte(std::uint8_t v) { m_bytes.push_back(v); }
    // Writes UTF-16 units and a closing zero word. Empty text is thus a single zero word, which
    // the format reads as an empty string.
    void text(const std::string& utf8) {
        for (const char16_t u : utf8ToUtf16(utf8)) word(static_cast<std::uint16_t>(u));
        word(0);
    }
    // The leading 0xFFFF tells the reader that a number follows in place of a string; it is used
    // for class atoms and icon resources.
    void ordinal(std::uint16_t v) {
        word(0xFFFF);
        word(v);
    }
    // Pads relative to the start of the buffer, so the result is aligned in memory only if the
    // finished template itself starts on a DWORD boundary.
    void alignDword() {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
    }
    std::size_t size() const { return m_bytes.size(); }
    // Overwrites two bytes that were written earlier; it does not extend the buffer, so the offset
    // must lie inside it.
    void patchWord(std::size_t at, std::uint16_t v) {
        m_bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace

// The DS_SETFONT_ bit set here also decides whether buildDialogTemplateEx writes the font fields,
// so the two cannot disagree.
WindowStyles dialogStyles(const platform::DialogTemplate& t) {
    WindowStyles s;
    if (t.style & ds::popup) s.style |= WS_POPUP_;
    if (t.style & ds::caption) s.style |= WS_CAPTION_;
    if (t.style & ds::sysMenu) s.style |= WS_SYSMENU_;
    if (t.style & ds::minimizeBox) s.style |= WS_MINIMIZEBOX_;
    if (t.style & ds::modalFrame) s.style |= DS_MODALFRAME_;
    if (t.style & ds::setFont) s.style |= DS_SETFONT_;
    if (t.style & ds::appWindow) s.exStyle |= WS_EX_APPWINDOW_;
    return s;
}

// Visibility, tab stops and the like apply to any kind of control; the switch then adds bits that
// mean something only to that kind's window class. An option that does not suit the kind, such as
// read-only on a list box, is dropped.
WindowStyles controlStyles(const platform::ControlTemplate& c) {
    WindowStyles s;
    s.style = WS_CHILD_;
    const unsigned st = c.style;
    if (st & cs::visible) s.style |= WS_VISIBLE_;
    if (st & cs::tabStop) s.style |= WS_TABSTOP_;
    if (st & cs::group) s.style |= WS_GROUP_;
    if (st & cs::disabled) s.style |= WS_DISABLED_;
    if (st & cs::border) s.style |= WS_BORDER_;
    if (st & cs::vScroll) s.style |= WS_VSCROLL_;
    if (st & cs::staticEdge) s.exStyle |= WS_EX_STATICEDGE_;
    switch (c.kind) {
        case ControlKind::staticText:
            // SS_LEFT is 0.
            if (st & cs::noPrefix) s.style |= SS_NOPREFIX_;
            if (st & cs::centerImage) s.style |= SS_CENTERIMAGE_;
            break;
        case ControlKind::icon:
            s.style |= SS_ICON_;
            if (st & cs::centerImage) s.style |= SS_CENTERIMAGE_;
            break;
        case ControlKind::groupBox:
            s.style |= BS_GROUPBOX_;
            break;
        case ControlKind::pushButton:
            // Without the default flag nothing is added, since a plain push button is style 0.
            if (st & cs::defaultButton) s.style |= BS_DEFPUSHBUTTON_;
            break;
        case ControlKind::checkBox:
            s.style |= BS_AUTOCHECKBOX_;
            break;
        case ControlKind::multiLineEdit:
            // A multi-line edit takes this bit and then, by falling through, all the options of a
            // single-line edit.
            s.style |= ES_MULTILINE_;
            [[fallthrough]];
        case ControlKind::edit:
            if (st & cs::autoHScroll) s.style |= ES_AUTOHSCROLL_;
            if (st & cs::autoVScroll) s.style |= ES_AUTOVSCROLL_;
            if (st & cs::noHideSel) s.style |= ES_NOHIDESEL_;
            if (st & cs::readOnly) s.style |= ES_READONLY_;
            break;
        case ControlKind::listBox:
            if (st & cs::notify) s.style |= LBS_NOTIFY_;
            if (st & cs::sorted) s.style |= LBS_SORT_;
            if (st & cs::noIntegralHeight) s.style |= LBS_NOINTEGRALHEIGHT_;
            break;
    }
    return s;
}

// These are the numbers Windows predefines for its Button, Edit, Static and ListBox classes. Check
// boxes and group boxes are Buttons and icons are Statics; only the style bits from controlStyles
// tell them apart.
std::uint16_t controlClassAtom(ControlKind kind) {
    switch (kind) {
        case ControlKind::pushButton:
        case ControlKind::checkBox:
        case ControlKind::groupBox:
            return 0x0080;
        case ControlKind::edit:
        case ControlKind::multiLineEdit:
            return 0x0081;
        case ControlKind::listBox:
            return 0x0083;
        case ControlKind::staticText:
        case ControlKind::icon:
            return 0x0082;
    }
    return 0x0082;
}

std::vector<std::uint32_t> buildDialogTemplateEx(const platform::DialogTemplate& t) {
    Writer w;
    const WindowStyles dlg = dialogStyles(t);
    w.word(1);       // dlgVer
    w.word(0xFFFF);  // signature: an extended template
    w.dword(0);      // helpID
    w.dword(dlg.exStyle);
    w.dword(dlg.style);
    // The fields before it take 2, 2, 4, 4 and 4 bytes, so the count sits at offset 16. Its place
    // is remembered because the items are counted as they are written.
    const std::size_t countAt = w.size();
    w.word(0);  // cDlgItems, patched below
    w.signedWord(t.x);
    w.signedWord(t.y);
    w.signedWord(t.cx);
    w.signedWord(t.cy);
    w.word(0);  // no menu
    w.word(0);  // the standard dialog class
    w.text(t.caption);
    // The reader expects these fields exactly when the style has DS_SETFONT; writing them without
    // the bit, or the bit without them, would shift everything after them.
    if (dlg.style & DS_SETFONT_) {
        w.word(static_cast<std::uint16_t>(t.fontPoints > 0 ? t.fontPoints : 8));
        w.word(400);  // FW_NORMAL
        w.byte(0);    // not italic
        w.byte(1);    // DEFAULT_CHARSET
        w.text(t.fontFace.empty() ? std::string("MS Shell Dlg") : t.fontFace);
    }
    std::uint16_t count = 0;
    for (const auto& c : t.controls) {
        // Each item must start on a DWORD boundary, but captions and texts vary in length. With no
        // font, a three-letter caption ends the header at byte 38, and two zero bytes move the
        // first item to 40.
        w.alignDword();
        const WindowStyles s = controlStyles(c);
        w.dword(0);  // helpID
        w.dword(s.exStyle);
        w.dword(s.style);
        w.signedWord(c.x);
        w.signedWord(c.y);
        w.signedWord(c.cx);
        w.signedWord(c.cy);
        // The extended format gives the id four bytes, where the plain one has two.
        w.dword(static_cast<std::uint32_t>(c.id));
        w.ordinal(controlClassAtom(c.kind));
        if (c.kind == ControlKind::icon)
            w.ordinal(static_cast<std::uint16_t>(c.iconId));
        else
            w.text(c.text);
        // The item ends with the size of its creation data, and the word is required even when
        // there is none.
        w.word(0);  // no creation data
        ++count;
    }
    w.patchWord(countAt, count);
    // Rounds the size up to whole DWORDs, so the division below loses no bytes. Returning 32-bit
    // elements gives the template the alignment Windows requires of it.
    w.alignDword();
    std::vector<std::uint32_t> out(w.size() / 4);
    std::memcpy(out.data(), w.bytes().data(), w.size());
    return out;
}

}  // namespace win32desk
