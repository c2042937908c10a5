// A small Win32 console tool for the Wine end-to-end tests: it reads what X11 tools cannot
// see (control texts, list entries, selections, check boxes, the foreground window, the
// Win32 clipboard) from windows of other programs in the same Wine prefix. It sends no
// input: the tests type and click with xdotool.
//
//   winprobe [--wait SECONDS] [--expect TEXT | --contains TEXT | --differs TEXT | --gone]
//            COMMAND ARGS
//
// WINDOW is a top-level window's exact title, "~TEXT" for the first whose title contains
// TEXT, or "@fg" for the foreground window.
// CONTROL is "#ID" (a dialog control id), ".CLASS" (the first descendant of that window
// class) or "-" (the window itself).
//
// Commands and what they print (UTF-8, no line end unless noted):
//   title WINDOW             the window's title
//   text WINDOW CONTROL      WM_GETTEXT of the control
//   items WINDOW CONTROL     a list box's entries, one a line
//   cursel WINDOW CONTROL    LB_GETCURSEL
//   shown WINDOW CONTROL     1 when the start of an edit control's selection lies inside its
//                            client area (scrolled into sight), else 0
//   sel WINDOW CONTROL       EM_GETSEL as "START END" (UTF-16 units)
//   selection WINDOW CONTROL the selected text of an edit control
//   allselected WINDOW CONTROL  1 when the whole text of an edit control is selected, else 0
//   check WINDOW CONTROL     BM_GETCHECK
//   hotkey WINDOW            HKM_GETHOTKEY of the window's hotkey control
//   syscommand WINDOW N      posts WM_SYSCOMMAND N to the window, as its system menu does
//                            (openbox keeps Alt+Space for its own window menu); prints N
//   focus WINDOW             the control id of the window's focused control ("-" when the
//                            focus is on the window itself or elsewhere, "0" for id 0)
//   capture WINDOW           the control id of the control of the window's thread that holds
//                            the mouse, "window" for the window, "-" for none or no window
//   state WINDOW CONTROL     "visible|hidden enabled|disabled normal|iconic"
//   rect WINDOW CONTROL      the screen rectangle as "X Y WIDTH HEIGHT"
//   itemrect WINDOW CONTROL N  a list box entry's screen rectangle
//   pid WINDOW               the owning process's id (Win32)
//   windows                  every visible top-level window as "HWND PID TITLE", one a line
//   clipboard                CF_UNICODETEXT of the clipboard (exit 3 when it has none)
//   formats                  the clipboard's formats, one a line (number and name)
//   codepages                the ANSI and OEM code pages as "ACP OEMCP"
//   console EXE              the screen of the console that the process EXE (by file name)
//                            runs in, one line each, trailing blanks removed
//   consolecp EXE            that console's input and output code pages as "INPUT OUTPUT"
//   fronts TITLE SECONDS     prints "ready", then looks every millisecond until a top-level
//                            window titled TITLE exists that did not a moment before (one
//                            there at the start must lose the title first) and prints how
//                            often the foreground window changed meanwhile
//
// With --wait the command repeats every 50 ms (--every MS) until it succeeds (and its output meets the
// --expect/--contains/--differs condition), or with --gone until its window or control is
// not found, at most SECONDS long. --time (for benchmarks) prints, before the result, the
// Unix time in microseconds at which the condition was met, on a line of its own, and
// writes "polling" to stderr once the first try has failed. Exit codes: 0 done,
// 1 condition not met in time, 2 usage, 3 window, control or data not found.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr UINT kSendTimeoutMs = 2000;

struct Failure {
    int code;
    std::wstring what;
};

std::string toUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

void writeBytes(HANDLE h, const std::string& bytes) {
    DWORD done = 0;
    if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
}

std::wstring windowTitle(HWND w) {
    int n = GetWindowTextLengthW(w);
    std::wstring title(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(w, title.data(), n + 1);
    title.resize(static_cast<size_t>(n > 0 ? n : 0));
    return title;
}

// Sends a message that may cross into a program that is busy; never hangs the probe.
LRESULT sendTo(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(w, msg, wp, lp, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        throw Failure{3, L"no answer from the window"};
    return static_cast<LRESULT>(result);
}

struct TitleSearch {
    const std::wstring* title;
    bool partial;
    HWND found;
};

BOOL CALLBACK matchTitle(HWND w, LPARAM lp) {
    auto* search = reinterpret_cast<TitleSearch*>(lp);
    if (!IsWindowVisible(w)) return TRUE;
    std::wstring title = windowTitle(w);
    if (search->partial ? title.find(*search->title) != std::wstring::npos : title == *search->title) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND findWindow(const std::wstring& spec) {
    if (spec == L"@fg") {
        HWND w = GetForegroundWindow();
        if (!w) throw Failure{3, L"no foreground window"};
        return w;
    }
    if (spec.size() > 1 && spec[0] == L'~') {
        std::wstring part = spec.substr(1);
        TitleSearch search{&part, true, nullptr};
        EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
        if (!search.found) throw Failure{3, L"no window whose title contains " + part};
        return search.found;
    }
    // A visible window first: a program may keep hidden windows with the same title.
    TitleSearch search{&spec, false, nullptr};
    EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    HWND w = FindWindowW(nullptr, spec.c_str());
    if (!w) throw Failure{3, L"no window titled " + spec};
    return w;
}

struct ClassSearch {
    const std::wstring* cls;
    HWND found;
};

BOOL CALLBACK matchClass(HWND w, LPARAM lp) {
    auto* search = reinterpret_cast<ClassSearch*>(lp);
    wchar_t name[256] = {};
    GetClassNameW(w, name, 256);
    if (_wcsicmp(name, search->cls->c_str()) == 0) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND findControl(HWND top, const std::wstring& spec) {
    if (spec == L"-") return top;
    if (spec.size() > 1 && spec[0] == L'#') {
        HWND w = GetDlgItem(top, static_cast<int>(std::wcstol(spec.c_str() + 1, nullptr, 10)));
        if (!w) throw Failure{3, L"no control " + spec};
        return w;
    }
    if (spec.size() > 1 && spec[0] == L'.') {
        std::wstring cls = spec.substr(1);
        ClassSearch search{&cls, nullptr};
        EnumChildWindows(top, matchClass, reinterpret_cast<LPARAM>(&search));
        if (!search.found) throw Failure{3, L"no control of class " + cls};
        return search.found;
    }
    throw Failure{2, L"a control is #ID, .CLASS or -"};
}

std::wstring controlText(HWND w) {
    LRESULT n = sendTo(w, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    n = sendTo(w, WM_GETTEXT, static_cast<WPARAM>(n) + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

std::wstring number(long long v) {
    return std::to_wstring(v);
}

std::wstring rectText(RECT r) {
    return number(r.left) + L" " + number(r.top) + L" " + number(r.right - r.left) + L" " +
           number(r.bottom - r.top);
}

std::wstring clipboardText() {
    for (int attempt = 0; !OpenClipboard(nullptr); ++attempt) {
        if (attempt == 40) throw Failure{3, L"the clipboard stays open elsewhere"};
        Sleep(25);
    }
    std::wstring text;
    bool found = false;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            text = p;
            found = true;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    if (!found) throw Failure{3, L"no text on the clipboard"};
    return text;
}

std::wstring clipboardFormats() {
    if (!OpenClipboard(nullptr)) throw Failure{3, L"the clipboard cannot be opened"};
    std::wstring out;
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) {
        wchar_t name[256] = {};
        if (!GetClipboardFormatNameW(f, name, 256)) name[0] = 0;
        out += number(f) + L" " + name + L"\n";
    }
    CloseClipboard();
    return out;
}

DWORD processByName(const std::wstring& exe) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) throw Failure{3, L"no process list"};
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD pid = 0;
    for (BOOL more = Process32FirstW(snap, &entry); more && !pid; more = Process32NextW(snap, &entry))
        if (_wcsicmp(entry.szExeFile, exe.c_str()) == 0) pid = entry.th32ProcessID;
    CloseHandle(snap);
    if (!pid) throw Failure{3, L"no process " + exe};
    return pid;
}

// Reads the screen of another process's console: attach, read, detach.
std::wstring consoleScreen(const std::wstring& exe) {
    DWORD pid = processByName(exe);
    FreeConsole();
    if (!AttachConsole(pid)) throw Failure{3, L"cannot attach to the console of " + exe};
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    std::wstring out;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    bool ok = screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info);
    if (ok) {
        SHORT width = info.dwSize.X;
        std::wstring line(static_cast<size_t>(width), L' ');
        for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
            DWORD got = 0;
            ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(width), COORD{0, y}, &got);
            std::wstring row = line.substr(0, got);
            row.erase(row.find_last_not_of(L' ') + 1);
            out += row + L"\n";
        }
    }
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
    FreeConsole();
    if (!ok) throw Failure{3, L"cannot read the console of " + exe};
    return out;
}

std::wstring consoleCodePages(const std::wstring& exe) {
    DWORD pid = processByName(exe);
    FreeConsole();
    if (!AttachConsole(pid)) throw Failure{3, L"cannot attach to the console of " + exe};
    const UINT input = GetConsoleCP();
    const UINT output = GetConsoleOutputCP();
    FreeConsole();
    if (!input || !output) throw Failure{3, L"no code pages of the console of " + exe};
    return number(input) + L" " + number(output);
}

BOOL CALLBACK listWindow(HWND w, LPARAM lp) {
    if (!IsWindowVisible(w)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    auto* out = reinterpret_cast<std::wstring*>(lp);
    *out += number(reinterpret_cast<INT_PTR>(w)) + L" " + number(pid) + L" " + windowTitle(w) + L"\n";
    return TRUE;
}

std::wstring run(const std::vector<std::wstring>& a) {
    const std::wstring& cmd = a.at(0);
    auto need = [&](size_t n) {
        if (a.size() < n + 1)
            throw Failure{2, cmd + L" needs " + number(static_cast<long long>(n)) + L" arguments"};
    };
    if (cmd == L"windows") {
        std::wstring out;
        EnumWindows(listWindow, reinterpret_cast<LPARAM>(&out));
        return out;
    }
    if (cmd == L"fronts") {
        need(2);
        writeBytes(GetStdHandle(STD_OUTPUT_HANDLE), "ready\n");
        const ULONGLONG until =
            GetTickCount64() + static_cast<ULONGLONG>(std::wcstod(a[2].c_str(), nullptr) * 1000);
        HWND front = GetForegroundWindow();
        long long changes = 0;
        // A window with the title from before (the last check's) goes first.
        bool gone = false;
        for (;;) {
            const bool there = FindWindowW(nullptr, a[1].c_str()) != nullptr;
            if (!there) gone = true;
            if (there && gone) return number(changes);
            if (GetTickCount64() > until) throw Failure{1, L"no new window " + a[1]};
            Sleep(1);
            if (HWND now = GetForegroundWindow(); now != front) {
                front = now;
                ++changes;
            }
        }
    }
    if (cmd == L"clipboard") return clipboardText();
    if (cmd == L"formats") return clipboardFormats();
    if (cmd == L"codepages") return number(GetACP()) + L" " + number(GetOEMCP());
    if (cmd == L"consolecp") {
        need(1);
        return consoleCodePages(a[1]);
    }
    if (cmd == L"console") {
        need(1);
        return consoleScreen(a[1]);
    }
    need(1);
    if (cmd == L"capture") {
        // Which control of the window's thread holds the mouse (a button or list box between
        // a press and its release); "-" for none, and when the window is gone.
        HWND top = nullptr;
        try {
            top = findWindow(a[1]);
        } catch (const Failure&) {
            return L"-";
        }
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) || !info.hwndCapture)
            return L"-";
        return info.hwndCapture == top ? L"window" : number(GetDlgCtrlID(info.hwndCapture));
    }
    HWND top = findWindow(a[1]);
    if (cmd == L"title") return windowTitle(top);
    if (cmd == L"pid") {
        DWORD pid = 0;
        GetWindowThreadProcessId(top, &pid);
        return number(pid);
    }
    if (cmd == L"hotkey") {
        LRESULT v = sendTo(findControl(top, L".msctls_hotkey32"), HKM_GETHOTKEY, 0, 0);
        return number(static_cast<long long>(v));
    }
    if (cmd == L"syscommand") {
        need(2);
        if (!PostMessageW(top, WM_SYSCOMMAND, static_cast<WPARAM>(std::stoul(a[2])), 0))
            throw Failure{3, L"cannot post to the window"};
        return a[2];
    }
    if (cmd == L"focus") {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) || !info.hwndFocus ||
            info.hwndFocus == top || !IsChild(top, info.hwndFocus))
            return L"-";
        return number(GetDlgCtrlID(info.hwndFocus));
    }
    need(2);
    HWND w = findControl(top, a[2]);
    if (cmd == L"text") return controlText(w);
    if (cmd == L"items") {
        LRESULT n = sendTo(w, LB_GETCOUNT, 0, 0);
        if (n == LB_ERR) throw Failure{3, L"not a list box"};
        std::wstring out;
        for (LRESULT i = 0; i < n; ++i) {
            LRESULT len = sendTo(w, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            std::wstring item(static_cast<size_t>(len > 0 ? len : 0) + 1, L'\0');
            len = sendTo(w, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
            item.resize(static_cast<size_t>(len > 0 ? len : 0));
            out += item + L"\n";
        }
        return out;
    }
    if (cmd == L"cursel") return number(static_cast<long long>(sendTo(w, LB_GETCURSEL, 0, 0)));
    if (cmd == L"shown") {
        const LRESULT range = sendTo(w, EM_GETSEL, 0, 0);
        const LRESULT at = sendTo(w, EM_POSFROMCHAR, static_cast<WPARAM>(LOWORD(range)), 0);
        RECT client;
        GetClientRect(w, &client);
        const int x = static_cast<short>(LOWORD(at)), y = static_cast<short>(HIWORD(at));
        return at != -1 && x >= 0 && y >= 0 && x < client.right && y < client.bottom ? L"1" : L"0";
    }
    if (cmd == L"sel") {
        DWORD start = 0, end = 0;
        sendTo(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return number(start) + L" " + number(end);
    }
    if (cmd == L"selection" || cmd == L"allselected") {
        DWORD start = 0, end = 0;
        sendTo(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        std::wstring text = controlText(w);
        // A rich edit control also selects its closing paragraph mark.
        if (cmd == L"allselected") return start == 0 && end >= text.size() ? L"1" : L"0";
        if (end > text.size()) end = static_cast<DWORD>(text.size());
        return start < end ? text.substr(start, end - start) : std::wstring();
    }
    if (cmd == L"check") return number(static_cast<long long>(sendTo(w, BM_GETCHECK, 0, 0)));
    if (cmd == L"state") {
        return std::wstring(IsWindowVisible(w) ? L"visible" : L"hidden") +
               (IsWindowEnabled(w) ? L" enabled" : L" disabled") + (IsIconic(w) ? L" iconic" : L" normal");
    }
    if (cmd == L"rect") {
        RECT r{};
        GetWindowRect(w, &r);
        return rectText(r);
    }
    if (cmd == L"itemrect") {
        need(3);
        RECT r{};
        if (sendTo(w, LB_GETITEMRECT, static_cast<WPARAM>(std::wcstol(a[3].c_str(), nullptr, 10)),
                   reinterpret_cast<LPARAM>(&r)) == LB_ERR)
            throw Failure{3, L"no such entry"};
        // The list box answered in its own client coordinates.
        MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return rectText(r);
    }
    throw Failure{2, L"unknown command " + cmd};
}

enum class Condition { none, expect, contains, differs, gone };

bool meets(Condition c, const std::wstring& out, const std::wstring& want) {
    switch (c) {
        case Condition::none:
            return true;
        case Condition::expect:
            return out == want;
        case Condition::contains:
            return out.find(want) != std::wstring::npos;
        case Condition::differs:
            return out != want;
        case Condition::gone:
            return false;
    }
    return false;
}

// The Unix clock, which Wine's system time follows, in microseconds.
long long unixMicroseconds() {
    FILETIME ft{};
    GetSystemTimePreciseAsFileTime(&ft);
    ULARGE_INTEGER t{};
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    constexpr unsigned long long kUnixEpoch = 116444736000000000ULL;  // 1970 in 100 ns since 1601
    return static_cast<long long>((t.QuadPart - kUnixEpoch) / 10);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    double waitSeconds = 0;
    DWORD everyMs = 50;
    bool stamp = false;
    Condition condition = Condition::none;
    std::wstring want;
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) {
        std::wstring arg = argv[i];
        if (arg == L"--wait" && i + 1 < argc) {
            waitSeconds = std::wcstod(argv[++i], nullptr);
        } else if (arg == L"--every" && i + 1 < argc) {
            everyMs = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
        } else if (arg == L"--time") {
            stamp = true;
        } else if ((arg == L"--expect" || arg == L"--contains" || arg == L"--differs") && i + 1 < argc) {
            condition = arg == L"--expect"     ? Condition::expect
                        : arg == L"--contains" ? Condition::contains
                                               : Condition::differs;
            want = argv[++i];
        } else if (arg == L"--gone") {
            condition = Condition::gone;
        } else {
            args.push_back(arg);
        }
    }
    if (args.empty()) {
        writeBytes(err,
                   "usage: winprobe [--wait SECONDS] [--expect|--contains|--differs TEXT] COMMAND ARGS\n");
        return 2;
    }
    bool announced = false;
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(waitSeconds * 1000);
    for (;;) {
        Failure last{0, {}};
        std::wstring result;
        try {
            result = run(args);
            if (meets(condition, result, want)) {
                if (stamp) writeBytes(out, std::to_string(unixMicroseconds()) + "\n");
                writeBytes(out, toUtf8(result));
                return 0;
            }
            last = Failure{1, L"got \"" + result + L"\""};
        } catch (const Failure& f) {
            if (f.code == 2) {
                writeBytes(err, toUtf8(f.what) + "\n");
                return 2;
            }
            if (f.code == 3 && condition == Condition::gone) {
                if (stamp) writeBytes(out, std::to_string(unixMicroseconds()) + "\n");
                return 0;
            }
            last = f;
        } catch (const std::exception&) {
            last = Failure{2, L"missing arguments"};
        }
        if (GetTickCount64() >= deadline) {
            writeBytes(err, "winprobe: " + toUtf8(last.what) + "\n");
            if (last.code == 1) writeBytes(out, toUtf8(result));
            return last.code;
        }
        if (stamp && !announced) {
            writeBytes(err, "polling\n");
            announced = true;
        }
        Sleep(everyMs);
    }
}
