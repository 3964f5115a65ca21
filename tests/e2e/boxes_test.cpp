// The three kinds of box, and how the program ends.
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace e2e {
namespace {

using BoxesTest = CalculatorTest;

// ShowPlainMessage: caption "Accuracy", the text, one button "OK", no icon,
// owned by the calculator window and centred. A task dialog where the
// common controls report version 6, else the program's own dialog.
TEST_F(BoxesTest, PlainMessageHasTheTitleTheTextOneOkButtonAndNoIcon) {
    const BoxKind want = PlainMessageKindFor(AccuracyExe());
    std::printf("the plain message must be a %s here\n", ToString(want));
    auto send = app_->Click(form1_id::Button1);
    auto box = app_->WaitForBox(want);
    ASSERT_TRUE(box) << "no " << ToString(want) << " after Button1 with empty fields";
    EXPECT_EQ(box->caption, Title) << Show(box->caption);
    EXPECT_EQ(box->text, BadTrueValue) << Show(box->text);
    EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_FALSE(box->has_icon);
    EXPECT_EQ(box->owner, app_->form());
    // The task dialog in the work area of the calculator's monitor, the
    // program's own dialog on the screen.
    EXPECT_TRUE(IsCentredIn(box->hwnd, want == BoxKind::OwnDialog ? WholeScreen() : WorkAreaOf(app_->form())));
    EXPECT_FALSE(IsWindowEnabled(app_->form())) << "the window takes no input while the box is open";
    EXPECT_EQ(app_->Boxes().size(), 1u);

    ASSERT_TRUE(app_->CloseBox(box->hwnd));
    EXPECT_TRUE(send->Wait()) << "the click's handling did not end with the box";
    EXPECT_TRUE(IsWindowEnabled(app_->form()));
    EXPECT_TRUE(app_->WaitForFocusId(form1_id::Button1)) << "focus on ID " << app_->FocusId();
    EXPECT_EQ(app_->Text(form1_id::edR), L"00.0000");
    EXPECT_EQ(app_->Text(form1_id::edAbs), L"00.0000");
}

// Every way of closing the plain message box closes it. Wine's task dialog
// ignores Escape when it has no Cancel button (Windows closes it), so
// Escape is left out there.
TEST_F(BoxesTest, PlainMessageClosesByEnterSpaceEscapeAltF4AndCloseCommand) {
    const BoxKind want = PlainMessageKindFor(AccuracyExe());
    for (const BoxCloseWay& way : BoxCloseWays) {
        if (want == BoxKind::TaskDialog && std::string(way.name) == "Escape") continue;
        SCOPED_TRACE(way.name);
        auto send = app_->Click(form1_id::Button1);
        auto box = app_->WaitForBox(want);
        ASSERT_TRUE(box);
        ASSERT_TRUE(MakeForeground(box->hwnd));
        ASSERT_TRUE(WaitFor([&] { return IsChild(box->hwnd, app_->Focus()) != FALSE; }))
            << "the keyboard focus is not in the box";
        way.close(box->hwnd);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box->hwnd); })) << "box still open";
        if (IsWindow(box->hwnd)) app_->CloseBox(box->hwnd);
        EXPECT_TRUE(send->Wait());
        EXPECT_TRUE(app_->Running());
    }
}

// ReportFault: a system message box with the error icon (MB_ICONERROR, a red
// disc), the caption "Accuracy" and the fault's message with a point; the
// results stay and the window works on.
TEST_F(BoxesTest, FaultIsReportedInAMessageBoxWithTheErrorIcon) {
    Fill(form1_id::edReal, L"0");
    Fill(form1_id::edGot, L"5");
    auto send = app_->Click(form1_id::Button1);
    auto box = app_->WaitForBox(BoxKind::MessageBox);
    ASSERT_TRUE(box) << "no message box for 0 and 5";
    EXPECT_EQ(box->caption, Title) << Show(box->caption);
    EXPECT_EQ(box->text, L"Floating point division by zero.") << Show(box->text);
    EXPECT_EQ(box->buttons.size(), 1u);
    ASSERT_TRUE(box->has_icon);
    EXPECT_GT(IconRedShare(box->icon), 0.25) << "the error icon is a red disc";
    EXPECT_FALSE(IsWindowEnabled(app_->form()));
    ASSERT_TRUE(app_->CloseBox(box->hwnd));
    EXPECT_TRUE(send->Wait());
    EXPECT_EQ(app_->Text(form1_id::edR), L"00.0000");
    EXPECT_EQ(app_->Text(form1_id::edAbs), L"00.0000");
    EXPECT_TRUE(app_->WaitForFocusId(form1_id::Button1)) << "focus on ID " << app_->FocusId();
    Fill(form1_id::edReal, L"4");
    EXPECT_TRUE(NoBox(PressButton()));
    EXPECT_EQ(app_->Text(form1_id::edR), L"25.0000");
}

// A box opened by the live check gives the focus back to its field.
TEST_F(BoxesTest, FocusReturnsToTheFieldThatHadItAfterTheBox) {
    for (int id : {form1_id::edReal, form1_id::edGot}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(app_->FocusControl(id));
        std::unique_ptr<AsyncSend> pending;
        EXPECT_FALSE(app_->Type(id, L"x", &pending)) << "no box for the letter x";
        auto box = app_->WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, BadText) << Show(box->text);
        app_->CloseBox(box->hwnd);
        ASSERT_TRUE(pending->Wait());
        EXPECT_TRUE(app_->WaitForFocusId(id)) << "focus on ID " << app_->FocusId();
    }
}

// A key posted to a field while a box is open waits for the box and then
// arrives once: the box's loop has already made its character.
TEST_F(BoxesTest, AKeyPostedWhileABoxIsOpenArrivesOnceAfterIt) {
    std::unique_ptr<AsyncSend> pending;
    ASSERT_FALSE(app_->Type(form1_id::edReal, L"x", &pending)) << "no box for the letter x";
    ASSERT_TRUE(app_->WaitForBox());
    std::vector<OpenBox> closed;
    ASSERT_NO_FATAL_FAILURE(PostKeyHeldByTheBox(*app_, "the box", closed));
    EXPECT_EQ(closed.front().text, BadText);
    ASSERT_TRUE(pending->Wait());
    EXPECT_EQ(app_->Text(form1_id::edGot), L"7") << Show(app_->Text(form1_id::edGot));
    EXPECT_EQ(app_->Text(form1_id::edReal), L"x");
}

// Keys held through a box that, once replayed, opens a second box: each key
// arrives once, however many boxes it waits for, and none is remembered past
// its replay to swallow a later key of the same kind.
TEST_F(BoxesTest, KeysHeldThroughTwoBoxesArriveOnceEachAndLeaveNothingBehind) {
    const HWND field = app_->Control(form1_id::edReal);
    std::unique_ptr<AsyncSend> pending;
    ASSERT_FALSE(app_->Type(form1_id::edReal, L"-", &pending)) << "no box for a lone minus";
    ASSERT_TRUE(app_->WaitForBox());
    for (WORD key : {WORD{'E'}, WORD{'5'}}) {
        app_->PostKey(field, key);
        ASSERT_TRUE(app_->TakePosted() && app_->TakePosted());
        ASSERT_EQ(app_->Boxes().size(), 1u) << "the first box is still open";
    }
    EXPECT_EQ(app_->Text(form1_id::edReal), L"-") << "the keys wait for the box";
    // Closing it replays E, whose "-e" opens the second box while 5 waits.
    const auto boxes = app_->SettlePosted();
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->size(), 2u);
    for (const OpenBox& box : *boxes) EXPECT_EQ(box.text, BadText) << Show(box.text);
    ASSERT_TRUE(pending->Wait());
    EXPECT_EQ(app_->Text(form1_id::edReal), L"-e5") << Show(app_->Text(form1_id::edReal));

    // The same key again, with no box open, arrives.
    ASSERT_TRUE(app_->SetText(form1_id::edReal, L"1")->Done()) << "no box for 1";
    SendMessageW(field, EM_SETSEL, 1, 1);
    app_->PostKey(field, '5');
    const auto none = app_->SettlePosted();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(app_->Text(form1_id::edReal), L"15") << Show(app_->Text(form1_id::edReal));
}

// ---- exit codes

struct CloseWay {
    const char* name;
    void (*close)(App& app);
};

TEST(ExitTest, ClosingTheWindowOrEndingTheSessionEndsTheProgramWithCodeZero) {
    // WM_CLOSE is how every calculator of this run ends, each checked there.
    const CloseWay ways[] = {
        {"SC_CLOSE", [](App& a) { a.PostToForm(WM_SYSCOMMAND, SC_CLOSE); }},
        {"Alt+F4",
         [](App& a) {
             ASSERT_TRUE(MakeForeground(a.form()));
             PressKey(VK_F4, AltKey);
         }},
        {"minimised, then SC_CLOSE",
         [](App& a) {
             a.PostToForm(WM_SYSCOMMAND, SC_MINIMIZE);
             ASSERT_TRUE(WaitFor([&] { return IsIconic(a.form()) != FALSE; }));
             a.PostToForm(WM_SYSCOMMAND, SC_CLOSE);
         }},
        // Log-off: the window agrees without asking, then ends at once when
        // Windows confirms (posted: the program ends inside the handler).
        {"end of the Windows session",
         [](App& a) {
             DWORD_PTR agreed = 0;
             ASSERT_TRUE(SendMessageTimeoutW(a.form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                             static_cast<UINT>(StepTimeout.count()), &agreed));
             EXPECT_EQ(agreed, static_cast<DWORD_PTR>(TRUE));
             EXPECT_TRUE(a.Boxes().empty()) << "no question to the user";
             a.PostToForm(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
         }},
    };
    for (const CloseWay& way : ways) {
        SCOPED_TRACE(way.name);
        auto app = App::Start(AccuracyExe());
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->WaitForForm());
        way.close(*app);
        EXPECT_EQ(app->WaitForExit(), std::optional<DWORD>(0));
    }
}

// A window description that cannot be read: the fatal box, caption
// "Application Error", no owner, the error icon; exit code 1 once closed.
TEST(ExitTest, BrokenWindowDescriptionEndsInTheFatalBoxAndCodeOne) {
    auto app = App::Start(BrokenFormExe());
    ASSERT_TRUE(app);
    auto box = app->WaitForBox(BoxKind::MessageBox, StartTimeout);
    ASSERT_TRUE(box) << "no fatal box";
    EXPECT_EQ(box->caption, L"Application Error") << Show(box->caption);
    EXPECT_EQ(box->text.rfind(L"Exception ", 0), 0u) << Show(box->text);
    EXPECT_NE(box->text.find(L" in module "), std::wstring::npos) << Show(box->text);
    EXPECT_EQ(box->owner, nullptr);
    ASSERT_TRUE(box->has_icon);
    EXPECT_GT(IconRedShare(box->icon), 0.25);
    EXPECT_TRUE(app->Running()) << "the program waits for the box";
    EXPECT_EQ(app->VisibleForm(), nullptr) << "no calculator window is shown";
    app->CloseBox(box->hwnd);
    EXPECT_EQ(app->WaitForExit(), std::optional<DWORD>(1));
}

}  // namespace
}  // namespace e2e
