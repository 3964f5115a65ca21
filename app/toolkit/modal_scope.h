// What every box does around its modal loop.
#pragma once

#include <windows.h>

#include <deque>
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
// handler under the box. Such messages are held instead and replayed, in
// their order, when the last box has closed: a control takes its next
// keystroke or click only after the box.
//
// A box's loop translates every key-down before it dispatches it, so the
// character of a held key-down is on its way already (held too, or still
// queued). A held message is therefore replayed under a message of its own,
// ReplayMessage, which no loop translates: the message loop unwraps it with
// TakeReplay and dispatches the input it stands for without translating it;
// a window that receives it while another box is open holds that input
// again. So a key-down is translated once, whatever loop meets it, and
// however many boxes open before it reaches its control.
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

    // Posted to a window, one for each held message, when the last box has
    // closed. Private to our own windows: the controls' system classes use
    // nothing from WM_APP on.
    static constexpr UINT ReplayMessage = WM_APP + 0x0100;
    // For a ReplayMessage: puts the held input that it stands for into
    // `message` and returns true; the input is dispatched as it is, never
    // translated. When that input is gone (its window was destroyed before
    // the replay arrived), `message` becomes WM_NULL. Any other message:
    // false, and `message` stays.
    static bool TakeReplay(MSG& message);

private:
    struct Held {
        unsigned serial;
        MSG message;
    };

    static int depth_;
    static std::vector<MSG> held_;
    static std::deque<Held> replaying_;  // posted, in the order posted
    static unsigned nextSerial_;

    HWND owner_;
    HWND focus_;
    std::vector<HWND> disabled_;
};
