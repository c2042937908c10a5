// The shared templates as the DLGTEMPLATEEX bytes Windows' dialog manager reads, walked back
// field by field.
#include "platform/win32/win32_dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32_utf.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace {

using platform::ControlKind;

// Builds dialog templates as DLGTEMPLATEEX data and parses them back to compare with the source
// template or with Windows' own style bits. Reader is a cursor over the bytes; parse moves it
// through the header, the optional font block and the controls, filling a Parsed with one Item per
// control. Nothing in the data labels a field, so every read has to follow the layout's order and
// width: one skipped or extra read shifts all that follows. The tests find single controls with
// itemWithId.
struct Item {
    std::uint32_t exStyle = 0, style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;
    std::uint16_t classAtom = 0;
    std::string title;
    // Stays -1 when the title is text or empty; a resource number leaves title empty instead.
    int titleOrdinal = -1;
    std::size_t offset = 0;
};

struct Parsed {
    std::uint16_t version = 0, signature = 0;
    std::uint32_t exStyle = 0, style = 0;
    int count = 0, x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    // Keep these defaults when the style has no DS_SETFONT, because the data then holds no font
    // block.
    int points = 0, weight = 0;
    std::string face;
    std::vector<Item> items;
};

class Reader {
public:
    // The data arrives in 32-bit units, so the size in bytes is a multiple of four and can include
    // padding after the last field.
    explicit Reader(const std::vector<std::uint32_t>& data) : m_size(data.size() * 4) {
        m_bytes.resize(m_size);
        std::memcpy(m_bytes.data(), data.data(), m_size);
    }
    std::uint16_t word() {
        // Low byte first. The checked at() throws when a read runs past the end, so a truncated
        // template fails the test.
        const auto v = static_cast<std::uint16_t>(m_bytes.at(m_at) | (m_bytes.at(m_at + 1) << 8));
        m_at += 2;
        return v;
    }
    std::uint32_t dword() {
        // The low half is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        const std::uint32_t lo = word();
        return lo | (static_cast<std::uint32_t>(word()) << 16);
    }
    // Sign-extends, so 0xFFFF reads as -1.
    int shortValue() { return static_cast<std::int16_t>(word()); }
    std::uint8_t byte() { return m_bytes.at(m_at++); }
    // Consumes the terminating zero word too; an empty string takes one word.
    std::string text() {
        std::u16string s;
        while (const std::uint16_t u = word()) s += static_cast<char16_t>(u);
        return win32desk::utf16ToUtf8(s);
    }
    // Rounds up to a multiple of four: 6 becomes 8, and 8 stays 8.
    void align() { m_at = (m_at + 3) & ~std::size_t{3}; }
    std::size_t at() const { return m_at; }
    std::size_t size() const { return m_size; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_size;
    std::size_t m_at = 0;
};

Parsed parse(const std::vector<std::uint32_t>& data) {
    Reader r(data);
    Parsed p;
    p.version = r.word();
    p.signature = r.word();
    r.dword();  // helpID
    p.exStyle = r.dword();
    p.style = r.dword();
    p.count = r.word();
    p.x = r.shortValue();
    p.y = r.shortValue();
    p.cx = r.shortValue();
    p.cy = r.shortValue();
    // One zero word means no menu, and the next one the standard dialog class. A name or an
    // ordinal would take more words, which parse does not read.
    EXPECT_EQ(r.word(), 0) << "menu";
    EXPECT_EQ(r.word(), 0) << "class";
    p.caption = r.text();
    // 0x40 is DS_SETFONT. Without it the controls follow the caption directly, and reading a font
    // here would eat into the first one.
    if (p.style & 0x40) {
        p.points = r.word();
        p.weight = r.word();
        // The italic flag and character set are not kept, but must be passed over to reach the
        // face name.
        r.byte();
        r.byte();
        p.face = r.text();
    }
    for (int i = 0; i < p.count; ++i) {
        // A control ends wherever its title and creation data end, so the padding before the next
        // one has to be skipped.
        r.align();
        Item it;
        it.offset = r.at();
        r.dword();
        it.exStyle = r.dword();
        it.style = r.dword();
        it.x = r.shortValue();
        it.y = r.shortValue();
        it.cx = r.shortValue();
        it.cy = r.shortValue();
        // The extended layout stores a control's id in 32 bits, so -1 reads as 0xFFFFFFFF.
        it.id = r.dword();
        // 0xFFFF announces a predefined class number in the next word instead of a class name.
        EXPECT_EQ(r.word(), 0xFFFF) << "class ordinal";
        it.classAtom = r.word();
        // A title is a string, or 0xFFFF and a resource number.
        const std::uint16_t first = r.word();
        if (first == 0xFFFF) {
            it.titleOrdinal = r.word();
        } else if (first != 0) {
            // The word already read is the title's first character, so it starts the string. A
            // first word of zero is an empty title with nothing further to read.
            std::u16string s(1, static_cast<char16_t>(first));
            while (const std::uint16_t u = r.word()) s += static_cast<char16_t>(u);
            it.title = win32desk::utf16ToUtf8(s);
        }
        EXPECT_EQ(r.word(), 0) << "creation data";
        p.items.push_back(it);
    }
    // Not an equality, since the data may be padded to a whole 32-bit unit.
    EXPECT_LE(r.at(), r.size());
    return p;
}

constexpr std::uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                        WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000, WS_MINIMIZEBOX = 0x00020000,
                        WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000, WS_TABSTOP = 0x00010000,
                        WS_GROUP = 0x00020000, DS_MODALFRAME = 0x80, DS_SETFONT = 0x40,
                        WS_EX_APPWINDOW = 0x00040000, WS_EX_STATICEDGE = 0x00020000;

// Returns a reference into p, which must outlive it; with a repeated id the first control wins. A
// missing id records a failure and yields a blank static Item, so the caller can carry on.
const Item& itemWithId(const Parsed& p, int id) {
    for (const auto& it : p.items)
        if (it.id == static_cast<std::uint32_t>(id)) return it;
    static const Item none;
    ADD_FAILURE() << "no control " << id;
    return none;
}

TEST(Win32DialogTemplate, MainWindowHeaderAndEveryControl) {
    for (const bool freeEdition : {false, true}) {
        const platform::DialogTemplate t = resources::mainDialogTemplate(freeEdition);
        const Parsed p = parse(win32desk::buildDialogTemplateEx(t));
        EXPECT_EQ(p.version, 1);
        EXPECT_EQ(p.signature, 0xFFFF);
        EXPECT_EQ(p.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT)
            << "shown by the host, not at creation";
        EXPECT_EQ(p.exStyle, WS_EX_APPWINDOW);
        EXPECT_EQ(p.cx, 206);
        EXPECT_EQ(p.cy, freeEdition ? 153 : 135);
        EXPECT_EQ(p.caption, "Quendra  ");
        EXPECT_EQ(p.points, 8);
        EXPECT_EQ(p.weight, 400);
        EXPECT_EQ(p.face, "MS Sans Serif");
        // Fatal on a mismatch, because the loop indexes the parsed items by the template's count.
        ASSERT_EQ(p.items.size(), t.controls.size());
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const auto& c = t.controls[i];
            const auto& it = p.items[i];
            EXPECT_EQ(it.offset % 4, 0u) << "items start on DWORDs";
            EXPECT_EQ(it.id, static_cast<std::uint32_t>(c.id));
            EXPECT_EQ(it.title, c.text);
            EXPECT_EQ(it.x, c.x);
            EXPECT_EQ(it.y, c.y);
            EXPECT_EQ(it.cx, c.cx);
            EXPECT_EQ(it.cy, c.cy);
            EXPECT_TRUE(it.style & WS_CHILD);
            // Compared as booleans, so the seam's visible flag need not have the same bit as
            // WS_VISIBLE.
            EXPECT_EQ((it.style & WS_VISIBLE) != 0, (c.style & platform::cs::visible) != 0) << c.text;
        }
        const Item& control = itemWithId(p, IDC_CONTROL);
        // Windows' predefined classes: 0x0080 is a button, 0x0081 an edit control, 0x0082 a static
        // and 0x0083 a list box.
        EXPECT_EQ(control.classAtom, 0x0080);
        EXPECT_EQ(control.style & 0xF, 0x3u) << "BS_AUTOCHECKBOX";
        EXPECT_TRUE(control.style & WS_TABSTOP);
        EXPECT_FALSE(itemWithId(p, IDC_HOTKEY_SPOT).style & WS_VISIBLE);
        EXPECT_EQ(itemWithId(p, IDC_HOTKEY_SPOT).style & 0x200, 0x200u) << "SS_CENTERIMAGE";
        EXPECT_EQ(itemWithId(p, IDC_KEY_LABEL).classAtom, 0x0082);
        EXPECT_TRUE(itemWithId(p, IDC_KEY_LABEL).style & WS_GROUP);
        EXPECT_EQ(p.items.front().id, 0xFFFFFFFFu) << "IDC_STATIC";
    }
}

TEST(Win32DialogTemplate, CheckDialogControlsKeepTheirKindsAndStyles) {
    const Parsed p = parse(win32desk::buildDialogTemplateEx(resources::spellCheckDialogTemplate()));
    EXPECT_EQ(p.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(p.exStyle, 0u);
    EXPECT_EQ(p.caption, "Spell Check");
    const Item& text = itemWithId(p, IDC_TEXT);
    EXPECT_EQ(text.classAtom, 0x0081);
    // ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY, and no ES_AUTOHSCROLL: it wraps.
    EXPECT_EQ(text.style & 0xFFFF, 0x4u | 0x40u | 0x100u | 0x800u);
    EXPECT_TRUE(text.style & WS_TABSTOP);
    EXPECT_EQ(text.style & (WS_VSCROLL | WS_BORDER), WS_VSCROLL | WS_BORDER);
    EXPECT_EQ(text.exStyle, WS_EX_STATICEDGE);
    const Item& word = itemWithId(p, IDC_WORD);
    EXPECT_EQ(word.classAtom, 0x0081);
    // The mask also covers ES_MULTILINE, 0x4, so equality with 0x80 alone proves the field has a
    // single line.
    EXPECT_EQ(word.style & 0xFFF, 0x80u) << "single line, ES_AUTOHSCROLL";
    const Item& list = itemWithId(p, IDC_SUGGESTIONS);
    EXPECT_EQ(list.classAtom, 0x0083);
    EXPECT_EQ(list.style & 0xFFFF, 0x1u | 0x100u) << "LBS_NOTIFY | LBS_NOINTEGRALHEIGHT";
    EXPECT_EQ(itemWithId(p, IDC_CHANGE).style & 0xF, 0x1u) << "BS_DEFPUSHBUTTON";
    EXPECT_EQ(itemWithId(p, IDC_SKIP).style & 0xF, 0x0u);
    EXPECT_EQ(itemWithId(p, IDC_CHANGE).title, "&Change");
    EXPECT_FALSE(itemWithId(p, IDC_UNDO).style & WS_VISIBLE);
    // Ids 1 and 2 are IDOK and IDCANCEL; the dialog manager sends 2 for Escape.
    EXPECT_EQ(itemWithId(p, 1).title, "Close");
    EXPECT_EQ(itemWithId(p, 2).title, "Cancel");
}

TEST(Win32DialogTemplate, AboutIconNamesItsResource) {
    const Parsed p = parse(win32desk::buildDialogTemplateEx(resources::aboutDialogTemplate(false)));
    ASSERT_FALSE(p.items.empty());
    const Item& icon = p.items.front();
    EXPECT_EQ(icon.classAtom, 0x0082);
    EXPECT_EQ(icon.style & 0x1F, 0x3u) << "SS_ICON";
    EXPECT_EQ(icon.titleOrdinal, IDI_LARGE);
    // Found by its prefix, so the version number itself can change without breaking the test.
    const Item* version = nullptr;
    for (const auto& it : p.items)
        if (it.title.rfind("Vorlix Version ", 0) == 0) version = &it;
    ASSERT_NE(version, nullptr) << "the version line";
    EXPECT_EQ(version->classAtom, 0x0082);
    EXPECT_EQ(version->style & 0x80, 0x80u) << "SS_NOPREFIX";
}

TEST(Win32DialogTemplate, TextBeyondAsciiSurvives) {
    platform::DialogTemplate t;
    // The last character needs two UTF-16 units, so counting characters instead of units would
    // misplace the fields after the caption.
    t.caption = "Pisownia \xC5\xBC\xC3\xB3\xC5\x82w \xF0\x9D\x84\x9E";
    t.style = platform::ds::popup;
    platform::ControlTemplate c;
    c.id = 7;
    c.kind = ControlKind::pushButton;
    c.text = "Zmie\xC5\x84";
    t.controls.push_back(c);
    const Parsed p = parse(win32desk::buildDialogTemplateEx(t));
    EXPECT_EQ(p.caption, t.caption);
    EXPECT_EQ(p.face, "") << "no font without DS_SETFONT";
    ASSERT_EQ(p.items.size(), 1u);
    EXPECT_EQ(p.items[0].title, c.text);
    EXPECT_EQ(p.items[0].offset % 4, 0u);
}

}  // namespace
