// What every box does around its modal loop.
#pragma once

#include <windows.h>

#include <vector>

// While alive: every other visible, enabled top-level window of the thread is
// disabled, so no handler of ours starts while a box is open. The owner is
// left to the box itself, which disables it and enables it again before it
// closes; so Windows hands the activation back to the owner and not to
// another program. On leaving, the windows are enabled again, the owner is
// activated and the focus goes back where it was.
//
// Keys typed and clicks made by the user go to the box, but input already
// queued for one of our controls (or sent straight to it by another program)
// would still be dispatched by the box's modal loop and could start a
// handler under the box. Such messages are kept instead and posted again, in
// their order, when the last box has closed: a control takes its next
// keystroke or click only after the box. A box's loop translates every
// key-down before it dispatches it, so the character of a held key-down is
// on its way already (held too, or still queued); the message loop must not
// translate that key-down a second time (WasTranslated).
class ModalScope {
public:
    explicit ModalScope(HWND owner);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // True while a box is open.
    static bool IsOpen() { return depth_ > 0; }
    // Keys, characters, left-button presses and BM_CLICK: the messages that
    // wait for the box.
    static bool IsInputMessage(UINT message);
    static void Defer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // For the message loop: true, once, for a key-down posted again after a
    // box; it is not to be translated again.
    static bool WasTranslated(const MSG& message);

private:
    static int depth_;
    static std::vector<MSG> held_;
    static std::vector<MSG> translatedKeyDowns_;

    HWND owner_;
    HWND focus_;
    std::vector<HWND> disabled_;
};
