// The stopwatch of the Wine benchmarks: a Win32 console tool that runs in the same Wine prefix
// as the programs and stamps, with the system clock in microseconds since 1970 (the clock
// `date +%s%N` reads on the Linux side), the moments that X11 tools cannot see or would see
// late: the clipboard changing hands, an edit control's selection giving way to a paste, a
// window being created and shown. It polls every millisecond and sends no input.
//
//   wine_watch paste EDITOR PROGRAM SECONDS [DIALOG]
//       EDITOR is the title of a top-level window with an Edit control whose whole text is
//       selected; PROGRAM is "#HWND" of the spell checker's main window or "-"; DIALOG the
//       title of its check dialog. Prints "ready", then one line per event until the
//       selection gives way to a paste:
//         T clipboard OWNER     the clipboard changed; OWNER is editor, program, other or none
//         T title TEXT          the program's main window has a new title
//         T iconic 0|1          the program's main window was restored or minimized
//         T foreground WHO      another window is in the foreground: editor, program, other
//                               or none
//         T dialog 1|0          a window titled DIALOG came into being or was destroyed
//         T pasted START END    the selection is no longer the whole text
//         T text same|changed   the edit control's text compared with the text before
//         T idle TEXT           the program's thread has handled everything sent to it so far;
//                               TEXT is its main window's title then
//   wine_watch floor SECONDS
//       The desktop's part of a cycle without the program, done as the program does it and
//       waiting for the same notices: on the hotkey Super+X (the program has Super+Z) it
//       types the program's keys for the copy (modifiers up, Control+C) into the foreground
//       window, waits for the clipboard's change notice, reads the text, puts it back as its
//       own, and types Control+V. Prints "ready", then "T hotkey", "T notice", "T written"
//       for each press, until it is ended or the time is up. It runs beside the program for
//       a whole benchmark: a first use costs Wine more (a thread's display connection).
//   wine_watch stop DIALOG WORD_ID SKIP_ID CHANGE_ID SECONDS WORD [skip | change REPLACEMENT]
//       The check dialog's stops, without polling. Without an action it waits, woken by the
//       accessibility events of window creation and showing, until the dialog titled DIALOG
//       (its controls by id) exists with its word field reading WORD, and prints "T stop",
//       then "T idle" once the program's thread has handled everything sent to it until
//       then (the stop's suggestions listed). With one it sets the word field to REPLACEMENT
//       for a Change, prints "T sent", and sends the button's click to the dialog, whose
//       answer comes once it has handled it; then "T stop" when the word field reads WORD
//       ("-": any), and "T idle". Wine sends no event when a field's text changes. Prints
//       "ready" first.
//   wine_watch run INPUT COMMAND
//       Runs the command line with the file INPUT as its standard input, its output
//       discarded and its errors shown; prints "T started" before it is made and "T ended" once it has ended.
//   wine_watch window TITLE SECONDS
//       Prints "ready", then "T created" when a top-level window with the title exists and
//       "T shown" when it is visible.
//   wine_watch show TITLE      a plain window with the title, until it is closed
//   wine_watch close TITLE|#HWND   posts WM_CLOSE to the window
//   wine_watch hwnd TITLE      prints the window's handle as "#HWND"
//
// Exit codes: 0 done, 1 not seen in time, 2 usage, 3 a window or control is missing or not
// in the state the command starts from.
// clang-format off
#include <windows.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

namespace {

long long nowMicros() {
    FILETIME ft{};
    GetSystemTimePreciseAsFileTime(&ft);
    ULARGE_INTEGER t{};
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    // FILETIME counts 100 ns steps from 1601; the Unix epoch is 11644473600 s later.
    return static_cast<long long>((t.QuadPart - 116444736000000000ULL) / 10);
}

std::string toUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

SRWLOCK outputLock = SRWLOCK_INIT;

// Two threads write lines; each is written whole.
void say(const std::string& line) {
    std::string text = line + "\n";
    DWORD done = 0;
    AcquireSRWLockExclusive(&outputLock);
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    ReleaseSRWLockExclusive(&outputLock);
}

void stamp(long long t, const std::string& event) {
    say(std::to_string(t) + " " + event);
}

int fail(int code, const std::string& why) {
    std::string text = "wine_watch: " + why + "\n";
    DWORD done = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    return code;
}

std::wstring windowTitle(HWND w) {
    wchar_t buf[512] = {};
    int n = GetWindowTextW(w, buf, 512);
    return std::wstring(buf, static_cast<size_t>(n > 0 ? n : 0));
}

HWND findTop(const std::wstring& spec) {
    if (spec.size() > 1 && spec[0] == L'#')
        return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(spec.c_str() + 1, nullptr, 10)));
    return FindWindowW(nullptr, spec.c_str());
}

struct Edit {
    HWND found = nullptr;
};

BOOL CALLBACK matchEdit(HWND w, LPARAM lp) {
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    if (_wcsicmp(name, L"Edit") != 0) return TRUE;
    reinterpret_cast<Edit*>(lp)->found = w;
    return FALSE;
}

// Asks another program's window; false when it does not answer within the time.
bool ask(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT timeoutMs, DWORD_PTR* result) {
    return SendMessageTimeoutW(w, msg, wp, lp, SMTO_NORMAL, timeoutMs, result) != 0;
}

bool selection(HWND edit, DWORD* start, DWORD* end) {
    DWORD_PTR ignored = 0;
    return ask(edit, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end), 5000,
               &ignored);
}

bool editText(HWND edit, std::wstring* text) {
    DWORD_PTR n = 0;
    if (!ask(edit, WM_GETTEXTLENGTH, 0, 0, 5000, &n)) return false;
    text->assign(n + 1, L'\0');
    DWORD_PTR got = 0;
    if (!ask(edit, WM_GETTEXT, n + 1, reinterpret_cast<LPARAM>(text->data()), 5000, &got)) return false;
    text->resize(got);
    return true;
}

DWORD processOf(HWND w) {
    DWORD pid = 0;
    if (w) GetWindowThreadProcessId(w, &pid);
    return pid;
}

std::string ownerName(DWORD editorPid, DWORD programPid) {
    HWND owner = GetClipboardOwner();
    if (!owner) return "none";
    DWORD pid = processOf(owner);
    if (pid == editorPid) return "editor";
    if (programPid && pid == programPid) return "program";
    return "other";
}

// What a paste round watches besides the editor's selection: the clipboard, the program's
// title and state, the foreground window. Read on a thread of its own that never waits on
// another program, so that a busy editor does not delay these stamps.
struct RoundState {
    HWND program = nullptr;
    DWORD editorPid = 0, programPid = 0;
    DWORD sequence = 0;
    std::wstring title;
    bool iconic = false;
    HWND foreground = nullptr;
    std::wstring dialogTitle;
    bool dialog = false;
    volatile LONG stop = 0;

    const char* who(HWND w) const {
        if (!w) return "none";
        DWORD pid = processOf(w);
        return pid == editorPid ? "editor" : programPid && pid == programPid ? "program" : "other";
    }

    // Each reading is stamped when it has returned: a call can take milliseconds on a busy
    // machine, and a change it sees may be that much younger than the round of readings.
    void look() {
        if (DWORD now = GetClipboardSequenceNumber(); now != sequence) {
            long long t = nowMicros();
            sequence = now;
            stamp(t, "clipboard " + ownerName(editorPid, programPid));
        }
        if (program) {
            if (std::wstring current = windowTitle(program); current != title) {
                long long t = nowMicros();
                title = current;
                stamp(t, "title " + toUtf8(title));
            }
            if (bool minimized = IsIconic(program); minimized != iconic) {
                long long t = nowMicros();
                iconic = minimized;
                stamp(t, iconic ? "iconic 1" : "iconic 0");
            }
            if (!dialogTitle.empty()) {
                if (bool exists = FindWindowW(nullptr, dialogTitle.c_str()) != nullptr; exists != dialog) {
                    long long t = nowMicros();
                    dialog = exists;
                    stamp(t, dialog ? "dialog 1" : "dialog 0");
                }
            }
        }
        if (HWND front = GetForegroundWindow(); front != foreground) {
            long long t = nowMicros();
            foreground = front;
            stamp(t, std::string("foreground ") + who(front));
        }
    }
};

DWORD WINAPI watchState(void* arg) {
    auto* state = static_cast<RoundState*>(arg);
    while (!InterlockedCompareExchange(&state->stop, 0, 0)) {
        state->look();
        Sleep(1);
    }
    return 0;
}

int watchPaste(const std::wstring& editorTitle, const std::wstring& programSpec, double seconds,
               const std::wstring& dialogTitle) {
    HWND editor = FindWindowW(nullptr, editorTitle.c_str());
    if (!editor) return fail(3, "no window " + toUtf8(editorTitle));
    Edit edit;
    EnumChildWindows(editor, matchEdit, reinterpret_cast<LPARAM>(&edit));
    if (!edit.found) return fail(3, "no Edit control in " + toUtf8(editorTitle));
    HWND program = programSpec == L"-" ? nullptr : findTop(programSpec);
    if (programSpec != L"-" && !IsWindow(program)) return fail(3, "no program window " + toUtf8(programSpec));

    std::wstring before;
    DWORD start = 0, end = 0;
    if (!editText(edit.found, &before) || !selection(edit.found, &start, &end))
        return fail(3, "the editor does not answer");
    if (start != 0 || end != before.size())
        return fail(3, "the editor's text is not all selected (" + std::to_string(start) + " " +
                           std::to_string(end) + " of " + std::to_string(before.size()) + ")");
    RoundState state;
    state.program = program;
    state.editorPid = processOf(editor);
    state.programPid = processOf(program);
    state.sequence = GetClipboardSequenceNumber();
    state.title = program ? windowTitle(program) : L"";
    state.iconic = program && IsIconic(program);
    state.foreground = GetForegroundWindow();
    state.dialogTitle = dialogTitle;
    state.dialog = !dialogTitle.empty() && FindWindowW(nullptr, dialogTitle.c_str()) != nullptr;
    HANDLE watcher = CreateThread(nullptr, 0, watchState, &state, 0, nullptr);
    if (!watcher) return fail(3, "no thread");
    say("ready");

    long long deadline = nowMicros() + static_cast<long long>(seconds * 1e6);
    int result = 0;
    for (;;) {
        long long t = nowMicros();
        if (!selection(edit.found, &start, &end)) {
            result = fail(3, "the editor stopped answering");
            break;
        }
        if (start != 0 || end != before.size()) {
            stamp(nowMicros(), "pasted " + std::to_string(start) + " " + std::to_string(end));
            break;
        }
        if (t > deadline) {
            stamp(t, "timeout");
            result = 1;
            break;
        }
        Sleep(1);
    }
    InterlockedExchange(&state.stop, 1);
    WaitForSingleObject(watcher, INFINITE);
    CloseHandle(watcher);
    if (result != 0) return result;
    std::wstring after;
    if (!editText(edit.found, &after)) return fail(3, "the editor stopped answering");
    stamp(nowMicros(), after == before ? "text same" : "text changed " + std::to_string(after.size()));
    if (program) {
        DWORD_PTR ignored = 0;
        UINT waitMs = static_cast<UINT>(seconds * 1000);
        if (!ask(program, WM_NULL, 0, 0, waitMs, &ignored)) return fail(1, "the program does not answer");
        state.look();
        stamp(nowMicros(), "idle " + toUtf8(windowTitle(program)));
    }
    return 0;
}

void typeKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
    INPUT inputs[16] = {};
    UINT n = 0;
    for (const auto& [vk, down] : keys) {
        INPUT& in = inputs[n++];
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(n, inputs, sizeof(INPUT));
}

bool openClipboard(HWND owner) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(2);
    }
    return false;
}

constexpr int kFloorHotkey = 0x5a17;

int runFloor(double seconds) {
    HWND w = CreateWindowW(L"STATIC", L"wine_watch floor", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    if (!w) return fail(3, "no window");
    if (!RegisterHotKey(w, kFloorHotkey, MOD_WIN | 0x4000 /* MOD_NOREPEAT */, 'X'))
        return fail(3, "Super+X is taken");
    if (!AddClipboardFormatListener(w)) return fail(3, "no clipboard listener");
    // The timer only bounds the wait; every step is woken by its message.
    SetTimer(w, 1, static_cast<UINT>(seconds * 1000), nullptr);
    say("ready");
    bool copying = false;
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER) {
            stamp(nowMicros(), "timeout");
            return 1;
        }
        if (m.message == WM_HOTKEY && m.wParam == kFloorHotkey && !copying) {
            stamp(nowMicros(), "hotkey");
            copying = true;
            typeKeys({{VK_MENU, false},
                      {VK_CONTROL, false},
                      {VK_LWIN, false},
                      {VK_SHIFT, false},
                      {VK_CONTROL, true},
                      {'C', true},
                      {'C', false},
                      {VK_CONTROL, false}});
            continue;
        }
        if (m.message == WM_CLIPBOARDUPDATE && copying) {
            stamp(nowMicros(), "notice");
            std::wstring text;
            if (!openClipboard(w)) return fail(3, "the clipboard stays open");
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
                    text = p;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
            if (text.empty()) return fail(3, "no text on the clipboard");
            if (!openClipboard(w)) return fail(3, "the clipboard stays open");
            EmptyClipboard();
            const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
            if (void* p = block ? GlobalLock(block) : nullptr) {
                std::memcpy(p, text.c_str(), bytes);
                GlobalUnlock(block);
                SetClipboardData(CF_UNICODETEXT, block);
            }
            CloseClipboard();
            stamp(nowMicros(), "written");
            typeKeys({{VK_CONTROL, true}, {'V', true}, {'V', false}, {VK_CONTROL, false}});
            copying = false;
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 1;
}

struct StopWatch {
    std::wstring dialogTitle;
    int wordId = 0;
    std::wstring word;
    bool seen = false;

    bool reached() const {
        HWND dialog = FindWindowW(nullptr, dialogTitle.c_str());
        if (word == L"-") return dialog == nullptr;
        if (!dialog) return false;
        HWND field = GetDlgItem(dialog, wordId);
        if (!field) return false;
        wchar_t buf[256] = {};
        DWORD_PTR got = 0;
        if (!SendMessageTimeoutW(field, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, 5000,
                                 &got))
            return false;
        return word == std::wstring(buf, got);
    }
};

constexpr UINT kLookAgain = WM_APP + 1;
DWORD watchThread = 0;

// The program waits while its event is delivered: reading its window from here would wait
// on it in turn. The loop looks once the event has returned.
void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    MSG pending;
    if (!PeekMessageW(&pending, nullptr, kLookAgain, kLookAgain, PM_NOREMOVE))
        PostThreadMessageW(watchThread, kLookAgain, 0, 0);
}

int watchStop(const std::wstring& dialogTitle, int wordId, int skipId, int changeId, double seconds,
              const std::wstring& word, const std::wstring& action, const std::wstring& replacement) {
    StopWatch watch{dialogTitle, wordId, word};
    HWND dialog = FindWindowW(nullptr, dialogTitle.c_str());
    if (!action.empty() && !dialog) return fail(3, "no window " + toUtf8(dialogTitle));
    // Every event of every process: the window's text, its creation, its end.
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, onWinEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) return fail(3, "no event hook");
    watchThread = GetCurrentThreadId();
    say("ready");
    if (!action.empty()) {
        HWND field = GetDlgItem(dialog, wordId);
        if (action == L"change") {
            DWORD_PTR ignored = 0;
            if (!field ||
                !SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(replacement.c_str()),
                                     SMTO_NORMAL, 5000, &ignored))
                return fail(3, "the word field does not answer");
        }
        const int id = action == L"change" ? changeId : skipId;
        HWND button = GetDlgItem(dialog, id);
        if (!button) return fail(3, "no button " + std::to_string(id));
        stamp(nowMicros(), "sent");
        // As a click on the button reaches its dialog, sent: the answer comes once the
        // dialog has handled it, the next stop shown.
        DWORD_PTR ignored = 0;
        if (!SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(button), SMTO_NORMAL,
                                 static_cast<UINT>(seconds * 1000), &ignored))
            return fail(1, "the dialog does not answer");
        if (watch.word != L"-" && !watch.reached())
            return fail(1, "the dialog does not show " + toUtf8(word));
        watch.seen = true;
        stamp(nowMicros(), "stop");
    } else if (watch.reached()) {
        return fail(3, "the dialog already shows " + toUtf8(word));
    }
    const long long deadline = nowMicros() + static_cast<long long>(seconds * 1e6);
    // Only the bound on the wait: the stop itself is seen by its event.
    SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), nullptr);
    MSG m;
    while (!watch.seen && GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER && nowMicros() >= deadline) break;
        if (m.message == kLookAgain) {
            if (watch.reached()) {
                watch.seen = true;
                stamp(nowMicros(), "stop");
            }
            continue;
        }
        DispatchMessageW(&m);
    }
    UnhookWinEvent(hook);
    if (!watch.seen) {
        // An event missed would show here as a stop that was there all along.
        stamp(nowMicros(), watch.reached() ? "missed" : "timeout");
        return 1;
    }
    if (word != L"-") {
        dialog = FindWindowW(nullptr, dialogTitle.c_str());
        DWORD_PTR ignored = 0;
        if (!dialog || !SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL,
                                            static_cast<UINT>(seconds * 1000), &ignored))
            return fail(1, "the dialog does not answer");
        stamp(nowMicros(), "idle");
    }
    return 0;
}

int runTimed(const std::wstring& input, std::wstring command) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE in =
        CreateFileW(input.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr);
    HANDLE out = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE)
        return fail(3, "no input " + toUtf8(input));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    stamp(nowMicros(), "started");
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process))
        return fail(3, "cannot run " + toUtf8(command));
    WaitForSingleObject(process.hProcess, INFINITE);
    stamp(nowMicros(), "ended");
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(in);
    CloseHandle(out);
    return status == 0 ? 0 : fail(1, "the command ended with " + std::to_string(status));
}

int watchWindow(const std::wstring& title, double seconds) {
    HWND w = FindWindowW(nullptr, title.c_str());
    if (w && IsWindowVisible(w)) return fail(3, "a window " + toUtf8(title) + " is already shown");
    say("ready");
    long long deadline = nowMicros() + static_cast<long long>(seconds * 1e6);
    bool created = false;
    for (;;) {
        long long t = nowMicros();
        w = FindWindowW(nullptr, title.c_str());
        if (w && !created) {
            created = true;
            stamp(t, "created");
        }
        if (w && IsWindowVisible(w)) {
            stamp(t, "shown");
            return 0;
        }
        if (t > deadline) {
            stamp(t, "timeout");
            return 1;
        }
        Sleep(1);
    }
}

LRESULT CALLBACK plainWindow(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

int showWindow(const std::wstring& title) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainWindow;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"WineWatchPlain";
    if (!RegisterClassW(&wc)) return fail(3, "no window class");
    HWND w = CreateWindowW(wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           400, 200, nullptr, nullptr, wc.hInstance, nullptr);
    if (!w) return fail(3, "no window");
    ShowWindow(w, SW_SHOWNORMAL);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring cmd = argc > 1 ? argv[1] : L"";
    if (cmd == L"paste" && (argc == 5 || argc == 6))
        return watchPaste(argv[2], argv[3], std::wcstod(argv[4], nullptr), argc == 6 ? argv[5] : L"");
    if (cmd == L"stop" && (argc == 8 || argc == 9 || argc == 10)) {
        const std::wstring action = argc > 8 ? argv[8] : L"";
        if (!(action.empty() || (action == L"skip" && argc == 9) || (action == L"change" && argc == 10)))
            return fail(2, "stop: the action is skip or change REPLACEMENT");
        return watchStop(argv[2], _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]),
                         std::wcstod(argv[6], nullptr), argv[7], action, argc == 10 ? argv[9] : L"");
    }
    if (cmd == L"run" && argc == 4) return runTimed(argv[2], argv[3]);
    if (cmd == L"floor" && argc == 3) return runFloor(std::wcstod(argv[2], nullptr));
    if (cmd == L"window" && argc == 4) return watchWindow(argv[2], std::wcstod(argv[3], nullptr));
    if (cmd == L"show" && argc == 3) return showWindow(argv[2]);
    if (cmd == L"close" && argc == 3) {
        HWND w = findTop(argv[2]);
        if (!IsWindow(w)) return fail(3, "no window " + toUtf8(argv[2]));
        PostMessageW(w, WM_CLOSE, 0, 0);
        return 0;
    }
    if (cmd == L"hwnd" && argc == 3) {
        HWND w = FindWindowW(nullptr, argv[2]);
        if (!w) return fail(3, "no window " + toUtf8(argv[2]));
        say("#" + std::to_string(reinterpret_cast<INT_PTR>(w)));
        return 0;
    }
    return fail(2,
                "usage: wine_watch paste EDITOR PROGRAM SECONDS [DIALOG] | floor SECONDS | stop DIALOG "
                "WORD_ID SKIP_ID CHANGE_ID SECONDS WORD [skip | change REPLACEMENT] | run INPUT COMMAND | "
                "window TITLE SECONDS | show TITLE | "
                "close TITLE | hwnd TITLE");
}
