// The calculator window built in this process, where its fonts can be read
// and WM_DPICHANGED can be delivered: Wine never sends it, since a monitor's
// density cannot change while a program runs there. Run once in a prefix at
// 96 dpi and once at 144 (E2E_EXPECT_DPI says which).
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "layout_oracle.h"
#include "uMain/uMain.h"

namespace e2e {
namespace {

int ExpectedStartDpi() {
    const char* v = std::getenv("E2E_EXPECT_DPI");
    return v ? std::atoi(v) : 96;
}

LOGFONTW FontOf(HWND hwnd) {
    LOGFONTW lf{};
    auto* f = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    if (f) GetObjectW(f, sizeof lf, &lf);
    return lf;
}

// Every control at `dpi`: place, size and font.
void ExpectLayoutAt(HWND form, int dpi) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
    EXPECT_EQ(ClientBox(form), (Box{0, 0, Scale(220, dpi), Scale(365, dpi)})) << ToString(ClientBox(form));
    for (const Placement& p : Placements96) {
        SCOPED_TRACE(ControlName(p.id));
        HWND c = GetDlgItem(form, p.id);
        ASSERT_TRUE(c);
        const LOGFONTW lf = FontOf(c);
        EXPECT_EQ(lf.lfHeight, Scale(p.font.height96, dpi));
        EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
        EXPECT_EQ(lf.lfWeight >= FW_BOLD, p.font.bold) << "weight " << lf.lfWeight;
        EXPECT_EQ(lf.lfUnderline != 0, p.font.underline);

        const Box want = ScaleBox(p.box, dpi);
        const Box got = ChildBox(form, c);
        EXPECT_EQ(got.left, want.left) << ToString(got);
        EXPECT_EQ(got.top, want.top) << ToString(got);
        const SIZE m = MeasureCaption(p.kind == Placement::Label ? GetText(c) : L"0", p.font, dpi);
        switch (p.kind) {
        case Placement::Fixed: EXPECT_EQ(got, want) << ToString(got); break;
        case Placement::Label:
            EXPECT_NEAR(got.width, m.cx, 1) << ToString(got);
            EXPECT_NEAR(got.height, m.cy, 1) << ToString(got);
            break;
        case Placement::Edit:
            EXPECT_EQ(got.width, want.width) << ToString(got);
            EXPECT_EQ(got.height, m.cy + Scale(8, dpi)) << ToString(got) << " line " << m.cy;
            break;
        }
    }
}

// What Windows would propose: the same place, the frame kept, the client
// area scaled.
RECT ProposedRect(HWND form, int dpi) {
    RECT w{}, c{};
    GetWindowRect(form, &w);
    GetClientRect(form, &c);
    const int frame_w = (w.right - w.left) - c.right, frame_h = (w.bottom - w.top) - c.bottom;
    return {w.left, w.top, w.left + frame_w + Scale(220, dpi), w.top + frame_h + Scale(365, dpi)};
}

TEST(FormDpiTest, IsBuiltAtTheDensityOfItsMonitor) {
    auto form = std::make_unique<TForm1>();
    const int dpi = ExpectedStartDpi();
    // Where Windows cannot tell the window's density, the layout is still
    // checked at the one expected.
    if (const std::optional<int> got = WindowDpi(form->Handle())) {
        ASSERT_EQ(*got, dpi) << "the prefix is not at " << dpi;
    }
    ExpectLayoutAt(form->Handle(), dpi);
}

TEST(FormDpiTest, FollowsWmDpiChangedThereAndBack) {
    auto form = std::make_unique<TForm1>();
    HWND h = form->Handle();
    const int start = ExpectedStartDpi();
    const int other = start == 96 ? 144 : 96;
    for (int dpi : {other, start}) {
        RECT proposed = ProposedRect(h, dpi);
        SendMessageW(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&proposed));
        RECT now{};
        GetWindowRect(h, &now);
        EXPECT_TRUE(EqualRect(&now, &proposed)) << "the window takes the proposed rectangle";
        ExpectLayoutAt(h, dpi);
    }
}

}  // namespace
}  // namespace e2e
