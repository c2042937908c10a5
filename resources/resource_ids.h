// Resource and control identifiers. The numbers are fixed: templates, tests and
// the Windows resource scripts all refer to them.
#pragma once

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MAIN = 102;
inline constexpr int IDI_LARGE = 128;
inline constexpr int IDI_SMALL = 129;
inline constexpr int IDD_SPELLCHECK = 130;

inline constexpr unsigned IDM_ABOUTBOX = 16;
inline constexpr unsigned IDM_START_AT_SIGN_IN = 32;
// The Dictionary menu's system commands, multiples of 16 as the platform wants them:
// Automatic, then one per dictionary to choose, then one per dictionary Automatic may use.
inline constexpr unsigned IDM_DICTIONARY_AUTOMATIC = 0x0100;
inline constexpr unsigned IDM_DICTIONARY_FIRST = 0x1000;
inline constexpr unsigned IDM_AUTOMATIC_AMONG_FIRST = 0x5000;
inline constexpr unsigned kDictionaryMenuMax = 0x400;  // entries per list

// Main window.
inline constexpr int IDC_BUY = 1000;
inline constexpr int IDC_ALT = 1001;
inline constexpr int IDC_CONTROL = 1002;
inline constexpr int IDC_SHIFT = 1003;
inline constexpr int IDC_WINKEY = 1004;
inline constexpr int IDC_KEY_LABEL = 1005;
inline constexpr int IDC_CHANGE_HOTKEY = 1006;
inline constexpr int IDC_HOTKEY_SPOT = 1007;
inline constexpr int IDC_ADVANCED = 1008;

// About box.
inline constexpr int IDC_PRODUCT_PAGE = 1020;

// Check dialog.
inline constexpr int IDC_TEXT = 1008;
inline constexpr int IDC_WORD = 1009;
inline constexpr int IDC_CHANGE = 1010;
inline constexpr int IDC_SUGGESTIONS = 1012;
inline constexpr int IDC_ADD = 1013;
inline constexpr int IDC_SKIP = 1014;
inline constexpr int IDC_WORD_LABEL = 1015;
inline constexpr int IDC_UNDO = 1017;
inline constexpr int IDC_DEFINE = 1018;
inline constexpr int IDC_SINGLE_CLICK = 1019;
// The dictionary the check dialog checks with.
inline constexpr int IDC_DICTIONARY_LABEL = 1021;

inline constexpr int IDC_STATIC = -1;
