// Portable values shared by the logic and every backend. Numbers keep their
// Windows meaning so the logic reads the same on every desktop; backends
// translate to and from their own.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

// Opaque window handle. Zero is "no window". Each backend decides what the
// value means (an HWND, a GtkWidget pointer, a simulated window number).
struct WindowHandle {
    std::uint64_t value = 0;

    constexpr explicit operator bool() const { return value != 0; }
    constexpr auto operator<=>(const WindowHandle&) const = default;
};

inline constexpr WindowHandle kNoWindow{};

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Window handles travel inside message parameters (WM_CHANGECBCHAIN).
constexpr WParam toWParam(WindowHandle h) {
    return static_cast<WParam>(h.value);
}
constexpr LParam toLParam(WindowHandle h) {
    return static_cast<LParam>(h.value);
}
constexpr WindowHandle handleFromParam(std::uint64_t v) {
    return WindowHandle{v};
}

constexpr unsigned loWord(std::uintptr_t v) {
    return static_cast<unsigned>(v & 0xFFFF);
}
constexpr unsigned hiWord(std::uintptr_t v) {
    return static_cast<unsigned>((v >> 16) & 0xFFFF);
}
constexpr WParam makeWParam(unsigned lo, unsigned hi) {
    return static_cast<WParam>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}

struct Point {
    int x = 0;
    int y = 0;
    auto operator<=>(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    auto operator<=>(const Rect&) const = default;
};

// Window messages, by their Windows numbers. Lower-case names keep them clear
// of the platform headers' macros.
namespace msg {
inline constexpr unsigned destroy = 0x0002;
inline constexpr unsigned paint = 0x000F;
inline constexpr unsigned close = 0x0010;
inline constexpr unsigned queryEndSession = 0x0011;
inline constexpr unsigned queryDragIcon = 0x0037;
inline constexpr unsigned setIcon = 0x0080;
inline constexpr unsigned initDialog = 0x0110;
inline constexpr unsigned command = 0x0111;
inline constexpr unsigned sysCommand = 0x0112;
inline constexpr unsigned timer = 0x0113;
inline constexpr unsigned drawClipboard = 0x0308;
inline constexpr unsigned changeCbChain = 0x030D;
inline constexpr unsigned hotkey = 0x0312;
inline constexpr unsigned user = 0x0400;
}  // namespace msg

// Notification codes carried in the high word of a command's wParam.
namespace notify {
inline constexpr unsigned buttonClicked = 0;  // BN_CLICKED
inline constexpr unsigned listSelChange = 1;  // LBN_SELCHANGE
inline constexpr unsigned listDblClk = 2;     // LBN_DBLCLK
}  // namespace notify

// System command identifiers (WM_SYSCOMMAND wParam).
namespace sc {
inline constexpr unsigned minimize = 0xF020;
inline constexpr unsigned close = 0xF060;
inline constexpr unsigned restore = 0xF120;
}  // namespace sc

// ShowWindow commands.
enum class ShowCommand { hide = 0, showNormal = 1, minimize = 6, restore = 9 };

// Message box buttons and answers.
enum class MessageBoxType { ok = 0, okCancel = 1 };
inline constexpr int kAnswerOk = 1;      // IDOK
inline constexpr int kAnswerCancel = 2;  // IDCANCEL

// RegisterHotKey modifier bits.
namespace mod {
inline constexpr unsigned alt = 1;
inline constexpr unsigned control = 2;
inline constexpr unsigned shift = 4;
inline constexpr unsigned win = 8;
}  // namespace mod

// Hotkey control modifier flags (HKM_GETHOTKEY high byte).
namespace hotkeyf {
inline constexpr unsigned shift = 0x01;
inline constexpr unsigned control = 0x02;
inline constexpr unsigned alt = 0x04;
inline constexpr unsigned ext = 0x08;
}  // namespace hotkeyf

// Virtual-key codes the logic names.
namespace vk {
inline constexpr int shift = 16;
inline constexpr int control = 17;
inline constexpr int menu = 18;  // Alt
inline constexpr int escape = 27;
inline constexpr int ret = 13;
inline constexpr int lwin = 91;
inline constexpr int rwin = 92;
inline constexpr int f7 = 118;
}  // namespace vk

// keybd_event flags.
inline constexpr unsigned kKeyEventKeyUp = 2;

}  // namespace platform
