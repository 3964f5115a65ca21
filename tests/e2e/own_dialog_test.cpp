// The plain message where the common controls have no task dialog (before
// version 6): the program's own dialog, seen from outside in AccuracyFaults
// started with "notaskdialog", whose GetProcAddress finds no
// TaskDialogIndirect. Every box here must be that dialog, never a task
// dialog.
#include <algorithm>
#include <gtest/gtest.h>

#include "e2e_support.h"
#include "faults_program.h"

namespace e2e {
namespace {

// The title of AccuracyFaults.exe: its name up to the first point, in lower
// case after the first letter.
const std::wstring FaultsTitle = L"Accuracyfaults";

BOOL CALLBACK CollectVisible(HWND window, LPARAM windows) {
    if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

// The visible top-level windows of a thread other than `except`.
std::vector<HWND> OtherVisibleWindows(DWORD tid, HWND except) {
    std::vector<HWND> windows;
    EnumThreadWindows(tid, &CollectVisible, reinterpret_cast<LPARAM>(&windows));
    windows.erase(std::remove(windows.begin(), windows.end(), except), windows.end());
    return windows;
}

// A dialog frame that cannot be resized, with a close box and no other
// box; the button, IDOK, below the text and drawn as the default. (The
// dialog manager's default command is IDOK whatever the buttons are, so
// DM_GETDEFID would tell nothing.)
void ExpectFrameAndButton(HWND box) {
    const LONG style = GetWindowLongW(box, GWL_STYLE);
    const LONG wanted = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(style & wanted, wanted) << std::hex << "style " << style;
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0) << std::hex << "style " << style;
    EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);

    const HWND text = FindWindowExW(box, nullptr, L"Static", nullptr);
    const HWND ok = GetDlgItem(box, IDOK);
    ASSERT_TRUE(text && ok) << "no text or no button with the ID IDOK";
    const Box t = ChildBox(box, text), b = ChildBox(box, ok);
    EXPECT_GE(b.top, t.top + t.height) << "button " << ToString(b) << ", text " << ToString(t);
    EXPECT_EQ(GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

// One AccuracyFaults without task dialogs for each test.
class OwnDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = App::Start(FaultsExe());
        ASSERT_TRUE(app_) << "cannot start AccuracyFaults.exe, error " << GetLastError();
        ASSERT_TRUE(app_->WaitForForm()) << "no calculator window";
        EXPECT_TRUE(injection_.Failed().empty()) << "the task dialog was looked up before the first box";
        ASSERT_TRUE(app_->FocusControl(form1_id::edReal));
    }
    void TearDown() override {
        if (!app_ || !app_->Running()) return;
        for (HWND b : app_->Boxes()) app_->CloseBox(b);
        app_->PostToForm(WM_CLOSE);
        EXPECT_EQ(app_->WaitForExit(), std::optional<DWORD>(0)) << "after WM_CLOSE";
    }

    // Types a letter into the field; the live check rejects it in a box.
    // The typing's send, which ends when the box has closed; null when no
    // box opened.
    std::unique_ptr<AsyncSend> TypeRejected(int id) const {
        std::unique_ptr<AsyncSend> pending;
        EXPECT_FALSE(app_->Type(id, L"x", &pending)) << "no box for the letter x";
        return pending;
    }

    void ExpectLookedUpOnce() const {
        EXPECT_EQ(injection_.Failed(), std::vector<std::string>{"GetProcAddress"})
            << "the task dialog is looked up once, at the first box";
    }

    Injection injection_{L"notaskdialog"};
    std::unique_ptr<App> app_;
};

// The dialog has the application's title, the text, no icon and one button
// "OK"; it is centred on the screen and owned by the calculator window. While
// it is open, the thread's other windows are disabled; closed, they are
// enabled, the calculator window is active again and the focus is back in
// the field that had it, which keeps the rejected text.
TEST_F(OwnDialogTest, PlainMessageIsAModalDialogWithTheTitleTheTextAndOneOkButton) {
    for (int id : {form1_id::edGot, form1_id::edReal}) {
        SCOPED_TRACE(id == form1_id::edReal ? "edReal" : "edGot");
        ASSERT_TRUE(app_->FocusControl(id));
        auto pending = TypeRejected(id);
        ASSERT_TRUE(pending);
        auto box = app_->WaitForBox(BoxKind::OwnDialog);
        ASSERT_TRUE(box) << "no dialog of the program's own";
        EXPECT_EQ(box->caption, FaultsTitle) << Show(box->caption);
        EXPECT_EQ(box->text, BadText) << Show(box->text);
        EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_FALSE(box->has_icon);
        EXPECT_EQ(box->owner, app_->form());
        EXPECT_EQ(app_->Boxes().size(), 1u);
        ExpectFrameAndButton(box->hwnd);
        EXPECT_TRUE(IsCentredIn(box->hwnd, WholeScreen()));

        const std::vector<HWND> others = OtherVisibleWindows(app_->tid(), box->hwnd);
        EXPECT_NE(std::find(others.begin(), others.end(), app_->form()), others.end());
        for (HWND w : others) EXPECT_FALSE(IsWindowEnabled(w)) << "window " << w << " takes input under the dialog";

        ASSERT_TRUE(app_->CloseBox(box->hwnd));
        EXPECT_TRUE(pending->Wait()) << "the typing's handling did not end with the dialog";
        for (HWND w : others) EXPECT_TRUE(IsWindowEnabled(w)) << "window " << w << " left disabled";
        EXPECT_TRUE(WaitFor([&] { return app_->Active() == app_->form(); })) << "active: " << app_->Active();
        EXPECT_TRUE(app_->WaitForFocusId(id)) << "focus on ID " << app_->FocusId();
        EXPECT_EQ(app_->Text(id), L"x") << Show(app_->Text(id));
    }
    ExpectLookedUpOnce();
}

// Enter and Space press its button, and Escape, Alt+F4, the close box and
// WM_CLOSE cancel it: each closes it, and the focus goes back to the field.
TEST_F(OwnDialogTest, ClosesByEnterSpaceEscapeAltF4AndCloseCommand) {
    for (const BoxCloseWay& way : BoxCloseWays) {
        SCOPED_TRACE(way.name);
        auto pending = TypeRejected(form1_id::edReal);
        ASSERT_TRUE(pending);
        auto box = app_->WaitForBox(BoxKind::OwnDialog);
        ASSERT_TRUE(box) << "no dialog of the program's own";
        ASSERT_TRUE(MakeForeground(box->hwnd));
        ASSERT_TRUE(WaitFor([&] { return IsChild(box->hwnd, app_->Focus()) != FALSE; }))
            << "the keyboard focus is not in the dialog";
        way.close(box->hwnd);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box->hwnd); })) << "dialog still open";
        if (IsWindow(box->hwnd)) app_->CloseBox(box->hwnd);
        EXPECT_TRUE(pending->Wait());
        EXPECT_TRUE(IsWindowEnabled(app_->form()));
        EXPECT_TRUE(app_->WaitForFocusId(form1_id::edReal)) << "focus on ID " << app_->FocusId();
    }
    ExpectLookedUpOnce();
}

// The dialog's own modal loop lets no input reach the calculator: a key
// posted to a field while it is open waits for it, then arrives once.
TEST_F(OwnDialogTest, AKeyPostedWhileItIsOpenArrivesOnceAfterIt) {
    auto pending = TypeRejected(form1_id::edReal);
    ASSERT_TRUE(pending);
    ASSERT_TRUE(app_->WaitForBox(BoxKind::OwnDialog)) << "no dialog of the program's own";
    std::vector<OpenBox> closed;
    ASSERT_NO_FATAL_FAILURE(PostKeyHeldByTheBox(*app_, "the dialog", closed));
    EXPECT_EQ(closed.front().kind, BoxKind::OwnDialog) << ToString(closed.front().kind);
    ASSERT_TRUE(pending->Wait());
    EXPECT_EQ(app_->Text(form1_id::edGot), L"7") << Show(app_->Text(form1_id::edGot));
}

}  // namespace
}  // namespace e2e
