/*
 * Keeps the thread's other windows disabled while a box is open, and holds back input until the
 * last box has gone. The constructor and destructor count the open scopes in depth_; Defer
 * collects messages in held_, the outermost destructor posts a numbered replay for each and lists
 * it in replaying_, and TakeReplay matches the numbers. These lists are static and have no lock,
 * so all scopes belong on one thread.
 */
#include "app/toolkit/modal_scope.h"

#include <utility>

namespace {

struct Collection {
    HWND owner;
    std::vector<HWND>* windows;
};

// Records only windows that are enabled now. A nested scope therefore skips those an outer one has
// disabled, and does not enable them too early when it ends. Returning TRUE keeps the enumeration
// going.
BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM data) {
    auto* collection = reinterpret_cast<Collection*>(data);
    if (window != collection->owner && IsWindowVisible(window) && IsWindowEnabled(window))
        collection->windows->push_back(window);
    return TRUE;
}

}  // namespace

int ModalScope::depth_ = 0;
std::vector<MSG> ModalScope::held_;
std::deque<ModalScope::Held> ModalScope::replaying_;
unsigned ModalScope::nextSerial_ = 0;

// The focus is read before any window is disabled, since disabling can take it away.
ModalScope::ModalScope(HWND owner) : owner_(owner), focus_(GetFocus()) {
    ++depth_;
    Collection collection{owner, &disabled_};
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&collection));
    for (HWND window : disabled_) EnableWindow(window, FALSE);
}

ModalScope::~ModalScope() {
    for (HWND window : disabled_)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    // Comes after the enabling, so that the windows can take the activation and the focus again.
    if (owner_ && IsWindow(owner_) && IsWindowEnabled(owner_)) SetActiveWindow(owner_);
    if (focus_ && IsWindow(focus_) && GetFocus() != focus_) SetFocus(focus_);
    if (--depth_ == 0) {
        const std::vector<MSG> waiting = std::move(held_);
        held_.clear();
        for (const MSG& message : waiting) {
            const unsigned serial = nextSerial_++;
            // A window destroyed meanwhile takes no message, and its input
            // goes with it.
            if (PostMessageW(message.hwnd, ReplayMessage, 0, static_cast<LPARAM>(serial)))
                replaying_.push_back({serial, message});
        }
    }
}

bool ModalScope::IsInputMessage(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case BM_CLICK: return true;
    default: return false;
    }
}

void ModalScope::Defer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG kept{};
    kept.hwnd = window;
    kept.message = message;
    kept.wParam = wParam;
    kept.lParam = lParam;
    held_.push_back(kept);
}

bool ModalScope::TakeReplay(MSG& message) {
    if (message.message != ReplayMessage) return false;
    const auto serial = static_cast<unsigned>(message.lParam);
    // Replays leave the queue in the order they were posted; one whose
    // window was destroyed before it was taken never arrives, so every
    // entry older than this one is dropped.
    while (!replaying_.empty() && replaying_.front().serial != serial) replaying_.pop_front();
    if (replaying_.empty()) {
        message.message = WM_NULL;
        return true;
    }
    const MSG held = replaying_.front().message;
    replaying_.pop_front();
    message.hwnd = held.hwnd;
    message.message = held.message;
    message.wParam = held.wParam;
    message.lParam = held.lParam;
    return true;
}
