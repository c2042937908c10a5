#include "platform/win32/win32_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/win32/win32_text.h"

namespace win32desk {

namespace {

// Copies what fits and returns the number of bytes, without adding a terminator; a negative
// capacity counts as zero. A caller that wants a NUL must hold back a byte for it, as editGetText
// does.
int copyOut(const std::string& bytes, char* buffer, int capacity) {
    const int n = std::min(static_cast<int>(bytes.size()), std::max(capacity, 0));
    if (n > 0) std::memcpy(buffer, bytes.data(), static_cast<std::size_t>(n));
    return n;
}

}  // namespace

WindowHandle Win32Controls::dialogItem(WindowHandle dialog, int controlId) {
    return toHandle(GetDlgItem(toHwnd(dialog), controlId));
}

int Win32Controls::buttonCheck(WindowHandle control) {
    return static_cast<int>(SendMessageW(toHwnd(control), BM_GETCHECK, 0, 0));
}

void Win32Controls::setButtonCheck(WindowHandle control, int state) {
    SendMessageW(toHwnd(control), BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

void Win32Controls::listReset(WindowHandle list) {
    const HWND hwnd = toHwnd(list);
    // Refilled with drawing off: Wine redraws the list and its scroll bar at every string
    // added (46 suggestions took 75 to 140 ms, 2 ms without). The dialog turns it back on
    // when the handler filling it has returned, before anything is painted.
    const HWND dialog = GetParent(hwnd);
    if (dialog && PostMessageW(dialog, listRedrawMessage(), 0, reinterpret_cast<LPARAM>(hwnd)))
        SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
}

int Win32Controls::listAddString(WindowHandle list, const std::string& text) {
    const std::wstring wide = toWide(text);
    const auto index = SendMessageW(toHwnd(list), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    // LB_ERR is -1 and LB_ERRSPACE is -2; callers see -1 for both. In a sorted list the index is
    // the place where the string landed, not the end of the list.
    return index < 0 ? -1 : static_cast<int>(index);
}

int Win32Controls::listCurSel(WindowHandle list) {
    const auto index = SendMessageW(toHwnd(list), LB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<int>(index);
}

std::string Win32Controls::listText(WindowHandle list, int index) {
    const HWND hwnd = toHwnd(list);
    const auto length = SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    // LB_GETTEXT also writes a terminating NUL that LB_GETTEXTLEN does not count, hence the extra
    // element.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const auto got =
        SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (got < 0) return {};
    return fromWide(buffer.data(), static_cast<std::size_t>(got));
}

int Win32Controls::listCount(WindowHandle list) {
    const auto count = SendMessageW(toHwnd(list), LB_GETCOUNT, 0, 0);
    return count < 0 ? 0 : static_cast<int>(count);
}

void Win32Controls::listSetItemHeight(WindowHandle list, int pixels) {
    // The item index stays 0 because one height serves the whole list, unless the list is
    // owner-drawn with variable heights.
    SendMessageW(toHwnd(list), LB_SETITEMHEIGHT, 0, MAKELPARAM(pixels, 0));
}

platform::FontHandle Win32Controls::createPointFont(int tenthsOfPoint, const std::string& face) {
    // Points to pixels at the screen's resolution, as a point font is made for the display.
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    LOGFONTA lf{};
    // An inch has 72 points, so 720 tenths: a size of 100 at 96 dots per inch gives 13 pixels. The
    // minus sign asks for that height for the characters themselves, not for the cell with its
    // internal leading.
    lf.lfHeight = -MulDiv(tenthsOfPoint, dpi, 720);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const std::string ansiFace = toAnsi(face);
    // One element less than the array is copied, and the structure starts zeroed, so a face name
    // that is too long is cut but still terminated.
    std::strncpy(lf.lfFaceName, ansiFace.c_str(), LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectA(&lf);
    return platform::FontHandle{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(font))};
}

void Win32Controls::deleteFont(platform::FontHandle font) {
    if (font) DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(font.value)));
}

void Win32Controls::setFont(WindowHandle control, platform::FontHandle font) {
    SendMessageW(toHwnd(control), WM_SETFONT, static_cast<WPARAM>(font.value), TRUE);
}

// A multi-line edit made from the template: its lines are its paragraphs (editLines).
int Win32Controls::editLongestUnbrokenRunOf(const platform::DialogTemplate&,
                                            const platform::ControlTemplate& control) {
    return control.kind == platform::ControlKind::multiLineEdit ? INT_MAX : 0;
}

const EditText& Win32Controls::editText(HWND edit) {
    auto it = m_core.edits.find(edit);
    const int length = GetWindowTextLengthW(edit);
    if (it != m_core.edits.end() && it->second.map.units() == length) return it->second;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int got = GetWindowTextW(edit, buffer.data(), length + 1);
    return m_core.edits[edit] = EditText(std::u16string(buffer.begin(), buffer.begin() + std::max(got, 0)));
}

// A multi-line edit's lines are its paragraphs, read from the text itself: the control's
// own display lines cost a walk from the first line at every question (Wine keeps them in a
// list), which made each stop in a long text a scan of all the lines before it.
const EditText* Win32Controls::editLines(HWND edit) {
    if (!(GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE)) return nullptr;
    EditText& cache = const_cast<EditText&>(editText(edit));
    if (!cache.hasLines) cache.makeLines();
    return &cache;
}

int Win32Controls::editLineCount(WindowHandle edit) {
    if (const EditText* lines = editLines(toHwnd(edit))) return static_cast<int>(lines->lineStarts.size());
    return static_cast<int>(SendMessageW(toHwnd(edit), EM_GETLINECOUNT, 0, 0));
}

int Win32Controls::editLineIndex(WindowHandle edit, int line) {
    const HWND hwnd = toHwnd(edit);
    if (const EditText* lines = editLines(hwnd)) {
        if (line < 0 || line >= static_cast<int>(lines->lineStarts.size())) return -1;
        return lines->lineStarts[static_cast<std::size_t>(line)];
    }
    const auto unit = SendMessageW(hwnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    if (unit < 0) return -1;
    return editText(hwnd).map.byteOf(static_cast<int>(unit));
}

int Win32Controls::editGetLine(WindowHandle edit, int line, char* buffer, int capacity) {
    const HWND hwnd = toHwnd(edit);
    if (const EditText* lines = editLines(hwnd)) {
        const auto& starts = lines->lineStarts;
        if (line < 0 || line >= static_cast<int>(starts.size()) || capacity <= 0) return 0;
        const auto n = static_cast<std::size_t>(line);
        const std::size_t begin = static_cast<std::size_t>(starts[n]);
        const std::size_t end =
            n + 1 < starts.size() ? static_cast<std::size_t>(starts[n + 1]) - 2 : lines->bytes.size();
        const std::size_t count = std::min(end - begin, static_cast<std::size_t>(capacity));
        std::memcpy(buffer, lines->bytes.data() + begin, count);
        return static_cast<int>(count);
    }
    const auto start = SendMessageW(hwnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    if (start < 0 || capacity <= 0) return 0;
    const auto length = SendMessageW(hwnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    if (length <= 0) return 0;
    // EM_GETLINE reads the size of its buffer from the buffer's first word.
    std::vector<wchar_t> wide(static_cast<std::size_t>(std::max<LRESULT>(length, 1)) + 1, L'\0');
    wide[0] = static_cast<wchar_t>(std::min<std::size_t>(wide.size(), 0xFFFF));
    const auto got =
        SendMessageW(hwnd, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(wide.data()));
    if (got <= 0) return 0;
    return copyOut(fromWide(wide.data(), static_cast<std::size_t>(got)), buffer, capacity);
}

std::pair<int, int> Win32Controls::editGetSel(WindowHandle edit) {
    const HWND hwnd = toHwnd(edit);
    DWORD start = 0, end = 0;
    // The positions come back through the two pointers because the message's return value has only
    // 16 bits for each and cannot express positions beyond 65535.
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const PositionMap& map = editText(hwnd).map;
    return {map.byteOf(static_cast<int>(start)), map.byteOf(static_cast<int>(end))};
}

void Win32Controls::editSetSel(WindowHandle edit, int start, int end) {
    const HWND hwnd = toHwnd(edit);
    const PositionMap& map = editText(hwnd).map;
    // -1 keeps its meaning: no selection (start) or the text's end (end).
    const int s = start < 0 ? -1 : map.unitOf(start);
    const int e = end < 0 ? -1 : map.unitOf(end);
    SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(s), static_cast<LPARAM>(e));
}

void Win32Controls::editReplaceSel(WindowHandle edit, const std::string& text) {
    const HWND hwnd = toHwnd(edit);
    const std::wstring wide = toWide(text);
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    SendMessageW(hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
    // The copy follows the change itself: read again, a long text would be converted and
    // scanned whole at every Change.
    auto it = m_core.edits.find(hwnd);
    if (it == m_core.edits.end()) return;
    const std::u16string_view inserted(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
    const bool followed = it->second.replace(static_cast<int>(start), static_cast<int>(end), inserted);
    if (!followed || it->second.map.units() != GetWindowTextLengthW(hwnd)) m_core.forgetEdit(hwnd);
}

void Win32Controls::editScrollCaret(WindowHandle edit) {
    SendMessageW(toHwnd(edit), EM_SCROLLCARET, 0, 0);
}

int Win32Controls::editGetTextFrom(WindowHandle edit, int start, char* buffer, int capacity) {
    const EditText* lines = editLines(toHwnd(edit));
    if (!lines) return -1;
    if (start < 0 || capacity <= 0 || static_cast<std::size_t>(start) >= lines->bytes.size()) return 0;
    const std::size_t count =
        std::min(lines->bytes.size() - static_cast<std::size_t>(start), static_cast<std::size_t>(capacity));
    std::memcpy(buffer, lines->bytes.data() + start, count);
    return static_cast<int>(count);
}

int Win32Controls::editLongestUnbrokenRun(WindowHandle edit) {
    return editLines(toHwnd(edit)) ? INT_MAX : 0;
}

int Win32Controls::editGetText(WindowHandle edit, char* buffer, int capacity) {
    if (capacity <= 0) return 0;
    const EditText& cache = editText(toHwnd(edit));
    const int n = copyOut(utf16ToUtf8(cache.text), buffer, capacity - 1);
    buffer[n] = '\0';
    return n;
}

WindowHandle Win32Controls::createHotkeyControl(WindowHandle parent, platform::Point topLeft, int width,
                                                int height) {
    const HWND dialog = toHwnd(parent);
    // The size is in pixels at 96 dots per inch; the programs are DPI aware, so on a scaled
    // display it grows as the dialog's font and dialog units do, or the key is cut off.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // Only the size is scaled: a width of 80 becomes 120 at 144 dots per inch, while topLeft is
    // used as given. The class must already be registered, which Win32Desktop's constructor sees
    // to.
    const HWND control = CreateWindowExA(0, HOTKEY_CLASSA, "", WS_CHILD | WS_VISIBLE, topLeft.x, topLeft.y,
                                         MulDiv(width, dpi, 96), MulDiv(height, dpi, 96), dialog, nullptr,
                                         m_core.instance, nullptr);
    if (!control) return platform::kNoWindow;
    // The dialog's own font, as the template's controls have.
    if (const auto font = SendMessageW(dialog, WM_GETFONT, 0, 0))
        SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return toHandle(control);
}

void Win32Controls::hotkeySetRules(WindowHandle control, unsigned invalidMask,
                                   unsigned replacementModifiers) {
    SendMessageW(toHwnd(control), HKM_SETRULES, invalidMask, MAKELPARAM(replacementModifiers, 0));
}

void Win32Controls::hotkeySet(WindowHandle control, int virtualKey, unsigned modifierFlags) {
    // The key goes in the low byte and the modifier flags in the high one: key 0x41 with flags
    // 0x02 is sent as 0x0241. hotkeyGet returns the same packing.
    SendMessageW(toHwnd(control), HKM_SETHOTKEY, MAKEWORD(virtualKey & 0xFF, modifierFlags & 0xFF), 0);
}

int Win32Controls::hotkeyGet(WindowHandle control) {
    return static_cast<int>(SendMessageW(toHwnd(control), HKM_GETHOTKEY, 0, 0) & 0xFFFF);
}

}  // namespace win32desk
