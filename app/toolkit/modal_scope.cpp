#include "app/toolkit/modal_scope.h"

#include <algorithm>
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
std::vector<MSG> ModalScope::held_;
std::vector<MSG> ModalScope::translatedKeyDowns_;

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
        const std::vector<MSG> waiting = std::move(held_);
        held_.clear();
        for (const MSG& message : waiting) {
            if (message.message == WM_KEYDOWN) translatedKeyDowns_.push_back(message);
            PostMessageW(message.hwnd, message.message, message.wParam, message.lParam);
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

bool ModalScope::WasTranslated(const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    const auto found = std::find_if(translatedKeyDowns_.begin(), translatedKeyDowns_.end(), [&](const MSG& held) {
        return held.hwnd == message.hwnd && held.wParam == message.wParam && held.lParam == message.lParam;
    });
    if (found == translatedKeyDowns_.end()) return false;
    translatedKeyDowns_.erase(found);
    return true;
}
