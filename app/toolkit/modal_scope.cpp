#include "app/toolkit/modal_scope.h"

#include <utility>

namespace {

struct Collection {
    HWND owner;
    std::vector<HWND>* windows;
};

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM data) {
    auto* collection = reinterpret_cast<Collection*>(data);
    if (window != collection->owner && IsWindowVisible(window) && IsWindowEnabled(window))
        collection->windows->push_back(window);
    return TRUE;
}

}  // namespace

int ModalScope::depth_ = 0;
std::vector<MSG> ModalScope::deferred_;

ModalScope::ModalScope(HWND owner) : owner_(owner), focus_(GetFocus()) {
    ++depth_;
    Collection collection{owner, &disabled_};
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&collection));
    for (HWND window : disabled_) EnableWindow(window, FALSE);
}

ModalScope::~ModalScope() {
    for (HWND window : disabled_)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    if (owner_ && IsWindow(owner_) && IsWindowEnabled(owner_)) SetActiveWindow(owner_);
    if (focus_ && IsWindow(focus_) && GetFocus() != focus_) SetFocus(focus_);
    if (--depth_ == 0) {
        const std::vector<MSG> waiting = std::move(deferred_);
        deferred_.clear();
        for (const MSG& message : waiting) PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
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
    deferred_.push_back(kept);
}
