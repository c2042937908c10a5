// Texts the main window shows, kept together so the tests read the same words.
#pragma once

namespace frontend::text {

inline constexpr const char* kFirstRunHelpCaption = "First time user help.";
// The text spells out the default hotkey and the Change button's label, so changing either
// elsewhere means changing it here too.
inline constexpr const char* kFirstRunHelp =
    "The default hotkey is Winkey + z.\n\nIf you want to change this, select the modifiers and primary\n"
    "key you want, and click the Change button.\n\nFor example, Control + F7 could be set as the spell "
    "check hotkey\nby putting a check-mark next to 'Control', then clicking in the\nprimary key box, and "
    "pushing the F7 key on your keyboard, and\nthen pushing the Change button.";
inline constexpr const char* kCloseConfirmCaption = "Help for first time users";
// Cancel is the answer that quits, the reverse of the usual sense, so the box needs a Cancel
// button and its caller has to read Cancel as "quit" and the other answer as "stay".
inline constexpr const char* kCloseConfirm =
    "If you quit Quendra the spell check hotkey will \nno longer function. You must leave Quendra running\n"
    "if you wish to use it to spell check text in Windows.\n\nInstead of closing Quendra, minimize it.\n\n"
    "If you really want to quit, click Cancel.";
inline constexpr const char* kHotkeyInUse = "Could not register hotkey (already in use?).";
// Unlike kHotkeyInUse, picking another combination does not help here. The text names the --check
// option, so the two have to stay in step.
inline constexpr const char* kHotkeysUnavailable =
    "This desktop offers the program no global hotkey, so the hotkey cannot start a check.\n"
    "A key binding of the desktop's own that runs the program with --check can.";
// A warning and not a refusal: the text says the hotkey is accepted.
inline constexpr const char* kGeneralHotkeyWarning =
    "WARNING: your hotkey is very general\nother programs may want to use that key\ncombination. "
    "Nonetheless I will allow it. ";
inline constexpr const char* kPressFromMainWindow =
    "Oops: Push HotKey from within application you wish to perform spell check.";
inline constexpr const char* kCheckingTitle = "Checking Spelling";
inline constexpr const char* kFinishedTitle = "Checking Finished";
// The system menu's item for the start at sign-in (the installer offers the same).
inline constexpr const char* kStartAtSignIn = "Start when I sign in";
// Worded to fit a failure in either direction, switching the start on or off.
inline constexpr const char* kStartAtSignInFailed = "The start when you sign in could not be changed.";
// Promises that the text is on the clipboard, so it is true only once setText has succeeded.
inline constexpr const char* kTargetGone =
    "The window the text came from has closed. The corrected text is on the clipboard.";
// The counterpart of kTargetGone: here the corrected text did not reach the clipboard, so the user
// must not be told to paste it.
inline constexpr const char* kClipboardBusy =
    "The corrected text could not be put on the clipboard: another program is holding it open. "
    "Nothing was pasted.";
// Fits ClipboardText::Outcome::noAnswer, which is kept apart from none so that a silent owner is
// not mistaken for an empty clipboard.
inline constexpr const char* kOwnerDidNotAnswer =
    "The application holding the clipboard did not answer, so there was no text to check. "
    "The selection was left as it was.";
// Fits ClipboardText::Outcome::undecodable: text was offered, but its bytes did not match the
// encoding named.
inline constexpr const char* kTextNotDecodable =
    "The copied text is not valid in the encoding its application named, so it cannot be checked. "
    "The selection was left as it was.";
// Here the read itself succeeds with Outcome::text, and the NUL has to be looked for in the bytes.
// Taken as a C string, "ab", NUL, "cd" would be checked as "ab" alone.
inline constexpr const char* kTextHasNul =
    "The copied text contains a NUL character, which the checker cannot take. "
    "The selection was left as it was.";
// A press on a desktop whose keyboard layout has no key for C or V (Wayland, Russian alone).
inline constexpr const char* kCannotTypeCopy =
    "The keyboard layout has no key for C or V in any of its groups: the program cannot type "
    "Control+C, so nothing was checked. The selection was left as it was. Add a layout with Latin "
    "letters (English (US), for one) to the keyboard layouts; the program types through it from "
    "then on.";
// Names only V, because the copy is already done by this point. The corrected text has to be on
// the clipboard before this is shown, so that the user can still paste it by other means.
inline constexpr const char* kCannotTypePaste =
    "The keyboard layout has no key for V in any of its groups: the program cannot type Control+V, "
    "so nothing was pasted. The corrected text is on the clipboard. Add a layout with Latin letters "
    "(English (US), for one) to the keyboard layouts; the program types through it from then on.";

}  // namespace frontend::text
