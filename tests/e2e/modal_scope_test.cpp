// A box's modal scope with windows of this thread that the box does not own:
// the system's box disables only its owner, so the scope itself must disable
// every other visible window of the thread, or a click there would start a
// handler under the box.
#include "app/toolkit/modal_scope.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Window {
    const wchar_t* name;
    bool visible;
    bool enabled;
    HWND handle = nullptr;
};

HWND MakeTopLevel(const Window& w) {
    const DWORD style = WS_OVERLAPPEDWINDOW | (w.visible ? WS_VISIBLE : 0) | (w.enabled ? 0 : WS_DISABLED);
    return CreateWindowExW(0, L"STATIC", w.name, style, 10, 10, 120, 80, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

TEST(ModalScopeTest, DisablesTheThreadsOtherVisibleWindowsWhileItLivesAndEnablesThemAfter) {
    // The owner first: the box disables and enables it itself.
    std::vector<Window> windows = {
        {L"owner", true, true},   {L"another form", true, true},      {L"a third form", true, true},
        {L"hidden", false, true}, {L"disabled already", true, false},
    };
    for (Window& w : windows) ASSERT_TRUE(w.handle = MakeTopLevel(w)) << "error " << GetLastError();
    HWND owner = windows[0].handle;
    {
        ModalScope scope(owner);
        EXPECT_TRUE(ModalScope::IsOpen());
        for (const Window& w : windows) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(w.name)));
            const bool left = w.handle == owner || !w.visible;
            EXPECT_EQ(bool(IsWindowEnabled(w.handle)), left && w.enabled);
        }
        {
            // A box opened under the box: the window that came meanwhile is
            // disabled and enabled again; those of the outer scope stay
            // disabled until it ends.
            Window later{L"opened under the box", true, true};
            ASSERT_TRUE(later.handle = MakeTopLevel(later));
            {
                ModalScope inner(owner);
                EXPECT_FALSE(IsWindowEnabled(later.handle));
            }
            EXPECT_TRUE(IsWindowEnabled(later.handle));
            EXPECT_FALSE(IsWindowEnabled(windows[1].handle)) << "enabled by the inner scope under the outer";
            DestroyWindow(later.handle);
        }
    }
    EXPECT_FALSE(ModalScope::IsOpen());
    for (const Window& w : windows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(w.name)));
        EXPECT_EQ(bool(IsWindowEnabled(w.handle)), w.enabled);
    }
    for (const Window& w : windows) DestroyWindow(w.handle);
}

}  // namespace
