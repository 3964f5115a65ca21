// The calculator window at 96 dpi, as a user first meets it.
#include <gtest/gtest.h>

#include "e2e_support.h"
#include "layout_oracle.h"

namespace e2e {
namespace {

using WindowTest = CalculatorTest;

// The sizes below are those at 96 dpi. On a monitor at another density (the
// test kit on Windows) form_dpi_e2e checks the layout instead.
std::string NotAt96(HWND form) {
    const std::optional<int> dpi = WindowDpi(form);
    if (!dpi) return std::string(NoWindowDpi) + "; this test checks the layout at 96";
    if (*dpi == 96) return {};
    return "the window is at " + std::to_string(*dpi) +
           " dpi; this test checks the layout at 96 (form_dpi_e2e checks it at this density)";
}

TEST_F(WindowTest, IsATopLevelTForm1TitledRelativeErrorWithA220By365ClientArea) {
    if (const std::string reason = NotAt96(app_->form()); !reason.empty()) GTEST_SKIP() << reason;
    HWND form = app_->form();
    wchar_t cls[64] = {};
    GetClassNameW(form, cls, 64);
    EXPECT_STREQ(cls, FORM1_WINDOW_CLASS);
    wchar_t title[64] = {};
    GetWindowTextW(form, title, 64);
    EXPECT_STREQ(title, L"Relative Error");
    EXPECT_EQ(ClientBox(form), (Box{0, 0, 220, 365})) << ToString(ClientBox(form));

    // Its own taskbar button: no owner, not a tool window; sizeable, with
    // the system menu and the minimise and maximise boxes.
    EXPECT_EQ(GetWindow(form, GW_OWNER), nullptr);
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    const LONG ex = GetWindowLongW(form, GWL_EXSTYLE);
    EXPECT_FALSE(ex & WS_EX_TOOLWINDOW);
    for (LONG bit : {WS_CAPTION, WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX})
        EXPECT_EQ(style & bit, bit) << std::hex << "style " << style << " lacks " << bit;
}

TEST_F(WindowTest, ControlsStandWhereTheWindowDescriptionPutsThem) {
    if (const std::string reason = NotAt96(app_->form()); !reason.empty()) GTEST_SKIP() << reason;
    for (const Placement& p : Placements96) {
        SCOPED_TRACE(ControlName(p.id));
        HWND c = app_->Control(p.id);
        ASSERT_TRUE(c);
        const Box got = ChildBox(app_->form(), c);
        EXPECT_EQ(got.left, p.box.left) << ToString(got);
        EXPECT_EQ(got.top, p.box.top) << ToString(got);
        if (p.kind == Placement::Fixed) {
            EXPECT_EQ(got.width, p.box.width) << ToString(got);
            EXPECT_EQ(got.height, p.box.height) << ToString(got);
        }
        if (p.kind == Placement::Edit) {
            // Width fixed; the height follows the 19-pixel font: its line height
            // plus the 8-pixel border, 31 with Windows' Tahoma (Wine's may differ
            // by a pixel or two).
            EXPECT_EQ(got.width, p.box.width) << ToString(got);
            const SIZE m = MeasureCaption(L"0", p.font, 96);
            EXPECT_EQ(got.height, m.cy + 8) << ToString(got) << " line " << m.cy;
            EXPECT_NEAR(got.height, p.box.height, 2) << ToString(got);
        }
        if (p.caption) {
            EXPECT_EQ(GetText(c), p.caption) << Show(GetText(c));
        }
    }
}

// Labels size themselves to their caption: the oracle is the caption
// measured here in the label's font. The sizes of the description were
// measured with Windows' Tahoma; Wine's differs by a few pixels.
TEST_F(WindowTest, LabelsSizeThemselvesToTheirCaption) {
    if (const std::string reason = NotAt96(app_->form()); !reason.empty()) GTEST_SKIP() << reason;
    for (const Placement& p : Placements96) {
        if (p.kind != Placement::Label) continue;
        SCOPED_TRACE(ControlName(p.id));
        HWND c = app_->Control(p.id);
        const Box got = ChildBox(app_->form(), c);
        const SIZE want = MeasureCaption(GetText(c), p.font, 96);
        EXPECT_NEAR(got.width, want.cx, 1) << ToString(got);
        EXPECT_NEAR(got.height, want.cy, 1) << ToString(got);
        EXPECT_NEAR(got.width, p.box.width, p.box.width * WineTahomaSlack) << ToString(got);
        EXPECT_NEAR(got.height, p.box.height, 2) << ToString(got);
        EXPECT_LE(got.left + got.width, ClientBox(app_->form()).width) << "cut off by the window";
    }
}

using FreshWindowTest = FreshCalculatorTest;

TEST_F(FreshWindowTest, StartsWithEmptyInputsZeroResultsAndTheFocusInTheTrueValue) {
    EXPECT_EQ(app_->Text(form1_id::edReal), L"");
    EXPECT_EQ(app_->Text(form1_id::edGot), L"");
    EXPECT_EQ(app_->Text(form1_id::edR), L"00.0000");
    EXPECT_EQ(app_->Text(form1_id::edAbs), L"00.0000");
    EXPECT_TRUE(app_->WaitForFocusId(form1_id::edReal)) << "focus on ID " << app_->FocusId();
    EXPECT_TRUE(app_->Boxes().empty()) << "no box at start-up";
}

TEST_F(WindowTest, IsCentredInTheWorkAreaOfItsMonitor) {
    EXPECT_TRUE(IsCentredIn(app_->form(), WorkAreaOf(app_->form())));
}

TEST_F(WindowTest, TabWalksTheTabOrderAndShiftTabWalksItBack) {
    ASSERT_TRUE(MakeForeground(app_->form()));
    ASSERT_TRUE(app_->WaitForFocusId(form1_id::edReal));
    for (int id : {form1_id::edGot, form1_id::Button1, form1_id::edR, form1_id::edAbs, form1_id::edReal}) {
        PressKey(VK_TAB);
        ASSERT_TRUE(app_->WaitForFocusId(id)) << "Tab: want ID " << id << ", focus on " << app_->FocusId();
    }
    for (int id : {form1_id::edAbs, form1_id::edR, form1_id::Button1, form1_id::edGot, form1_id::edReal}) {
        PressKey(VK_TAB, ShiftKey);
        ASSERT_TRUE(app_->WaitForFocusId(id)) << "Shift+Tab: want ID " << id << ", focus on " << app_->FocusId();
    }
    EXPECT_TRUE(app_->Boxes().empty());
}

// On the button the arrow keys move the focus along the tab order; in a
// field they stay in the field.
TEST_F(WindowTest, ArrowKeysOnTheButtonMoveTheFocus) {
    ASSERT_TRUE(MakeForeground(app_->form()));
    const struct {
        WORD key;
        int to;
    } moves[] = {
        {VK_RIGHT, form1_id::edR}, {VK_DOWN, form1_id::edR}, {VK_LEFT, form1_id::edGot}, {VK_UP, form1_id::edGot}};
    for (const auto& m : moves) {
        ASSERT_TRUE(app_->FocusControl(form1_id::Button1));
        PressKey(m.key);
        EXPECT_TRUE(app_->WaitForFocusId(m.to)) << "key " << m.key << ": focus on ID " << app_->FocusId();
    }
    ASSERT_TRUE(app_->FocusControl(form1_id::edGot));
    PressKey(VK_DOWN);
    PressKey('7');  // keys are taken in order
    ASSERT_TRUE(WaitFor([&] { return app_->Text(form1_id::edGot) == L"7"; })) << Show(app_->Text(form1_id::edGot));
    EXPECT_EQ(app_->FocusId(), form1_id::edGot);
}

// Escape closes nothing and changes nothing, in a field or on the button.
TEST_F(WindowTest, EscapeDoesNothing) {
    Fill(form1_id::edReal, L"4");
    ASSERT_TRUE(MakeForeground(app_->form()));
    for (int id : {form1_id::edGot, form1_id::Button1, form1_id::edR}) {
        ASSERT_TRUE(app_->FocusControl(id));
        PressKey(VK_ESCAPE);
    }
    ASSERT_TRUE(app_->FocusControl(form1_id::edGot));
    PressKey('5');
    ASSERT_TRUE(WaitFor([&] { return app_->Text(form1_id::edGot) == L"5"; })) << Show(app_->Text(form1_id::edGot));
    EXPECT_TRUE(IsWindowVisible(app_->form()));
    EXPECT_TRUE(app_->Running());
    EXPECT_TRUE(app_->Boxes().empty());
    EXPECT_EQ(app_->Text(form1_id::edReal), L"4");
    EXPECT_EQ(app_->Text(form1_id::edR), L"00.0000");
}

// Tab into a result field selects its whole text; typing there changes
// nothing, whatever the key.
TEST_F(WindowTest, TabIntoAResultFieldSelectsItAndKeysLeaveItsText) {
    Fill(form1_id::edReal, L"-8");
    Fill(form1_id::edGot, L"-6");
    ASSERT_TRUE(NoBox(PressButton()));
    ASSERT_EQ(app_->Text(form1_id::edR), L"-25.0000");
    ASSERT_TRUE(MakeForeground(app_->form()));
    ASSERT_TRUE(app_->FocusControl(form1_id::Button1));
    PressKey(VK_TAB);
    ASSERT_TRUE(app_->WaitForFocusId(form1_id::edR));
    const LRESULT selection = SendMessageW(app_->Control(form1_id::edR), EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 8);
    for (WORD key : {WORD('5'), WORD(VK_OEM_MINUS), WORD('A'), WORD(VK_OEM_PERIOD), WORD(VK_RETURN), WORD(VK_BACK),
                     WORD(VK_DELETE)})
        PressKey(key);
    PressKey(VK_TAB);  // keys are taken in order
    ASSERT_TRUE(app_->WaitForFocusId(form1_id::edAbs));
    EXPECT_EQ(app_->Text(form1_id::edR), L"-25.0000");
    EXPECT_TRUE(app_->Boxes().empty());
}

// Enter in a field computes nothing; Space or Enter on the focused button do.
TEST_F(WindowTest, EnterInAFieldComputesNothingWhileSpaceAndEnterOnTheButtonDo) {
    Fill(form1_id::edReal, L"4");
    Fill(form1_id::edGot, L"5");
    ASSERT_TRUE(MakeForeground(app_->form()));
    ASSERT_TRUE(app_->FocusControl(form1_id::edGot));
    PressKey(VK_END);  // the caret after the 5, nothing selected
    PressKey(VK_RETURN);
    // Keys are taken in order: once the 7 typed after Enter has arrived, the
    // Enter has been handled.
    PressKey('7');
    ASSERT_TRUE(WaitFor([&] { return app_->Text(form1_id::edGot) == L"57"; })) << Show(app_->Text(form1_id::edGot));
    EXPECT_EQ(app_->Text(form1_id::edR), L"00.0000");
    EXPECT_TRUE(app_->Boxes().empty());

    for (WORD key : {WORD(VK_SPACE), WORD(VK_RETURN)}) {
        SCOPED_TRACE(key == VK_SPACE ? "Space" : "Enter");
        Fill(form1_id::edGot, key == VK_SPACE ? L"5" : L"6");
        ASSERT_TRUE(app_->FocusControl(form1_id::Button1));
        PressKey(key);
        const wchar_t* want = key == VK_SPACE ? L"25.0000" : L"50.0000";
        EXPECT_TRUE(WaitFor([&] { return app_->Text(form1_id::edR) == want; })) << Show(app_->Text(form1_id::edR));
    }
}

// The window in the face colour of 3-D elements, the input fields in the
// window colour, the result fields in the tooltip colour (also when they
// hold the focus), the button's caption green and the link blue.
TEST_F(WindowTest, PaintsTheColoursOfItsDescription) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE), window = GetSysColor(COLOR_WINDOW),
                   info = GetSysColor(COLOR_INFOBK);
    ASSERT_NE(info, window) << "the prefix must give tooltips a colour of their own "
                               "(scripts/lib/registry.sh sets one)";
    auto inside = [&](int id) {  // left of a right-aligned text, right of a caret
        HWND c = app_->Control(id);
        return ClientPicture(c).At(ClientBox(c).width / 2 - 40, ClientBox(c).height / 2);
    };
    EXPECT_TRUE(WaitFor([&] { return ClientPicture(app_->form()).At(2, 2) == face; }));
    EXPECT_TRUE(WaitFor([&] { return inside(form1_id::edReal) == window; })) << std::hex << inside(form1_id::edReal);
    EXPECT_TRUE(WaitFor([&] { return inside(form1_id::edGot) == window; })) << std::hex << inside(form1_id::edGot);
    for (int id : {form1_id::edR, form1_id::edAbs}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(WaitFor([&] { return inside(id) == info; })) << std::hex << inside(id);
        ASSERT_TRUE(app_->FocusControl(id));
        EXPECT_TRUE(WaitFor([&] { return inside(id) == info; })) << "focused: " << std::hex << inside(id);
    }
    EXPECT_TRUE(ClientPicture(app_->Control(form1_id::Button1)).Has(RGB(0, 128, 0)));
    EXPECT_TRUE(ClientPicture(app_->Control(form1_id::Label6)).Has(RGB(0, 0, 255)));
}

HCURSOR ShownPointer() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// The pointer moved over the controls for real: the system asks the control
// under it (WM_SETCURSOR) which pointer to show. The moves go back and forth
// between the link and the others, so each shows another pointer and each
// wait ends once the control under the pointer has answered. Windows shares
// the system's pointers between processes, so there each is known by its
// handle; Wine gives each process its own handles, and there the hand is the
// pointer that only the link shows.
TEST_F(WindowTest, PointerIsTheHandOverTheLinkAndOnlyThere) {
    ASSERT_TRUE(MakeForeground(app_->form()));
    const bool shared = !RunsOnWine();
    const auto expected = [](int id) {
        return LoadCursorW(nullptr, id == form1_id::Label6                            ? IDC_HAND
                                    : id == form1_id::edReal || id == form1_id::edGot ? IDC_IBEAM
                                                                                      : IDC_ARROW);
    };
    POINT before{};
    GetCursorPos(&before);
    const auto moveOver = [&](int id) {
        const Box b = ScreenBox(app_->Control(id));
        SetCursorPos(b.left + b.width / 2, b.top + b.height / 2);
    };
    // Where the pointer was is not known: the first pointer is read once it
    // has changed, or after a moment if it was that one already.
    const HCURSOR first = ShownPointer();
    moveOver(form1_id::Label1);
    WaitFor([&] { return ShownPointer() != first; }, Millis{2000});
    HCURSOR last = ShownPointer();
    std::vector<std::pair<int, HCURSOR>> shown{{form1_id::Label1, last}};
    for (int id : {form1_id::Label6, form1_id::edReal, form1_id::Label6, form1_id::Button1, form1_id::Label6,
                   form1_id::edGot, form1_id::Label6}) {
        moveOver(id);
        EXPECT_TRUE(WaitFor([&] { return ShownPointer() != last; }))
            << "the pointer over " << ControlName(id) << " is the one before it";
        last = ShownPointer();
        shown.emplace_back(id, last);
    }
    SetCursorPos(before.x, before.y);
    const HCURSOR hand = shown[1].second;
    for (const auto& [id, pointer] : shown) {
        SCOPED_TRACE(ControlName(id));
        if (id == form1_id::Label6) {
            EXPECT_EQ(pointer, hand) << "the link shows one pointer";
        } else {
            EXPECT_NE(pointer, hand) << "the hand over " << ControlName(id);
        }
        if (shared) {
            EXPECT_EQ(pointer, expected(id));
        }
    }
}

struct ShowCase {
    const char* name;
    std::optional<WORD> show;
    const wchar_t* args;
    enum State { Normal, Maximised, Minimised } state;
};

// The launcher's show state: 3 maximises, 7 minimises, any other is normal;
// arguments are ignored. Maximised, the controls keep their places.
TEST(ShowStateTest, FollowsTheLaunchersShowStateAndIgnoresArguments) {
    const ShowCase cases[] = {
        {"no show state, with arguments", std::nullopt, L"/x 12 --help", ShowCase::Normal},
        {"SW_SHOWMAXIMIZED", SW_SHOWMAXIMIZED, L"", ShowCase::Maximised},
        {"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE, L"", ShowCase::Minimised},
        {"SW_SHOWMINIMIZED", SW_SHOWMINIMIZED, L"", ShowCase::Normal},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = App::Start(AccuracyExe(), c.show, c.args);
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->WaitForForm());
        HWND form = app->form();
        EXPECT_TRUE(WaitFor([&] {
            return bool(IsZoomed(form)) == (c.state == ShowCase::Maximised) &&
                   bool(IsIconic(form)) == (c.state == ShowCase::Minimised);
        })) << "zoomed "
            << IsZoomed(form) << ", iconic " << IsIconic(form);
        const std::optional<int> dpi = WindowDpi(form);
        if (c.state != ShowCase::Minimised && dpi) {
            for (const Placement& p : Placements96) {
                const Box got = ChildBox(form, app->Control(p.id));
                const Box want = ScaleBox(p.box, *dpi);
                EXPECT_EQ(got.left, want.left) << ControlName(p.id);
                EXPECT_EQ(got.top, want.top) << ControlName(p.id);
            }
        }
        app->PostToForm(WM_CLOSE);
        EXPECT_EQ(app->WaitForExit(), std::optional<DWORD>(0));
    }
    if (!WindowDpi(GetDesktopWindow()))
        GTEST_SKIP() << "the show states are checked, the controls' places are not: " << NoWindowDpi;
}

}  // namespace
}  // namespace e2e
