// The calculator started on a screen of 144 dpi, seen from outside. Fonts
// of another process cannot be read, so the labels and fields are checked
// against captions and line heights measured here in the scaled fonts; the
// fonts themselves are checked in process (form_dpi_test.cpp).
#include <gtest/gtest.h>

#include "e2e_support.h"
#include "layout_oracle.h"

namespace e2e {
namespace {

constexpr int Dpi = 144;

using Dpi144Test = CalculatorTest;

TEST_F(Dpi144Test, WindowAndControlsAreScaledByOneAndAHalf) {
    HWND form = app_->form();
    ASSERT_EQ(WindowDpi(form), std::optional<int>(Dpi)) << "this test needs a prefix with LogPixels 144";
    EXPECT_EQ(ClientBox(form), (Box{0, 0, 330, 548})) << ToString(ClientBox(form));
    for (int id : {form1_id::edReal, form1_id::edGot}) {
        const Box b = ChildBox(form, app_->Control(id));
        EXPECT_EQ(b.left, 12) << ToString(b);
        EXPECT_EQ(b.top, id == form1_id::edReal ? 44 : 140) << ToString(b);
        EXPECT_EQ(b.width, 302) << ToString(b);
    }
    for (const Placement& p : Placements96) {
        SCOPED_TRACE(ControlName(p.id));
        const Box want = ScaleBox(p.box, Dpi);
        const Box got = ChildBox(form, app_->Control(p.id));
        EXPECT_EQ(got.left, want.left) << ToString(got);
        EXPECT_EQ(got.top, want.top) << ToString(got);
        if (p.kind == Placement::Fixed) {
            EXPECT_EQ(got, want) << ToString(got);
        }
        if (p.kind == Placement::Label) {
            const SIZE m = MeasureCaption(GetText(app_->Control(p.id)), p.font, Dpi);
            EXPECT_NEAR(got.width, m.cx, 1) << ToString(got) << " caption " << m.cx << "x" << m.cy;
            EXPECT_NEAR(got.height, m.cy, 1) << ToString(got) << " caption " << m.cx << "x" << m.cy;
        }
        if (p.kind == Placement::Edit) {
            // The line height of the 29-pixel font plus the scaled border.
            EXPECT_EQ(got.width, want.width) << ToString(got);
            const SIZE m = MeasureCaption(L"0", p.font, Dpi);
            EXPECT_EQ(got.height, m.cy + Scale(8, Dpi)) << ToString(got) << " line " << m.cy;
        }
    }
}

TEST_F(Dpi144Test, IsCentredInTheWorkArea) { EXPECT_TRUE(IsCentredIn(app_->form(), WorkAreaOf(app_->form()))); }

}  // namespace
}  // namespace e2e
