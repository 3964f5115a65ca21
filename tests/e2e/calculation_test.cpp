// The compute button: results, unreadable inputs and arithmetic faults.
#include <gtest/gtest.h>
#include <tuple>

#include "e2e_support.h"

namespace e2e {
namespace {

class CalculationTest : public CalculatorTest {
protected:
    // Fills both fields (each text must pass the live check) and presses the
    // button; returns the box it opened, if any.
    std::optional<OpenBox> Compute(const std::wstring& r, const std::wstring& g) {
        EXPECT_TRUE(Fill(form1_id::edReal, r).empty()) << "live check rejected " << Show(r);
        EXPECT_TRUE(Fill(form1_id::edGot, g).empty()) << "live check rejected " << Show(g);
        return PressButton();
    }
    void ExpectResults(const std::wstring& rel, const std::wstring& abs) {
        EXPECT_EQ(app_->Text(form1_id::edR), rel) << Show(app_->Text(form1_id::edR));
        EXPECT_EQ(app_->Text(form1_id::edAbs), abs) << Show(app_->Text(form1_id::edAbs));
    }
};

struct Worked {
    const wchar_t* r;
    const wchar_t* g;
    const wchar_t* rel;
    const wchar_t* abs;
};

// Consecutive rows have different results, so a press that changed
// nothing cannot pass for the next row.
TEST_F(CalculationTest, ShowsRelativeAndAbsoluteErrors) {
    const Worked cases[] = {
        {L"4", L"5.2", L"30.0000", L"01.2000"},
        {L"4", L"5", L"25.0000", L"01.0000"},
        {L"8", L"6", L"25.0000", L"02.0000"},
        {L"-8", L"-6", L"-25.0000", L"02.0000"},  // divided by the signed true value
        {L"0.5", L"1.5", L"200.0000", L"01.0000"},
        {L"2", L"3", L"50.0000", L"01.0000"},
        {L"-4", L"-4", L"00.0000", L"00.0000"},  // negative zero shows no sign
        {L"3", L"3.00037", L"00.0123", L"00.0004"},
        {L"1", L"1e5120", L"INF", L"INF"},  // G infinite: no fault
        {L"-1", L"1e5120", L"-INF", L"INF"},
        {L"2", L"3", L"50.0000", L"01.0000"},
        {L"-0", L"1e5120", L"-INF", L"INF"},  // infinity over -0: no fault
        // 1e18 - 1 is exact and still has room for four decimals; a hundred
        // times it reaches 10^18 and takes the general form.
        {L"1", L"1e18", L"1E20", L"999999999999999999.0000"},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(Utf8(std::wstring(c.r) + L" / " + c.g));
        EXPECT_TRUE(NoBox(Compute(c.r, c.g)));
        ExpectResults(c.rel, c.abs);
    }
}

struct Unreadable {
    const wchar_t* r;
    const wchar_t* g;
    const std::wstring* message;
};

// The first unreadable field is named; the other is not looked at.
TEST_F(CalculationTest, NamesTheFirstUnreadableInput) {
    ASSERT_TRUE(NoBox(Compute(L"4", L"5")));
    const Unreadable cases[] = {
        {L"", L"", &BadTrueValue},        {L"abc", L"", &BadTrueValue},    {L"4", L"", &BadMeasuredValue},
        {L"4", L"5 ", &BadMeasuredValue}, {L"1.2.3", L"x", &BadTrueValue},
    };
    for (const Unreadable& c : cases) {
        SCOPED_TRACE(Utf8(L"\"" + std::wstring(c.r) + L"\" / \"" + c.g + L"\""));
        Fill(form1_id::edReal, c.r);  // the live check may complain; that box is closed
        Fill(form1_id::edGot, c.g);
        auto box = PressButton();
        ASSERT_TRUE(box) << "no box";
        EXPECT_EQ(box->text, *c.message) << Show(box->text);
        EXPECT_EQ(box->caption, Title);
        EXPECT_TRUE(app_->Boxes().empty()) << "exactly one box per press";
        ExpectResults(L"25.0000", L"01.0000");
    }
}

struct Fault {
    const wchar_t* r;
    const wchar_t* g;
    const wchar_t* message;
    bool reading_faults;  // the live check meets the fault already
};

// A fault is reported, the previous results stay, and the next valid press
// computes the right results.
TEST_F(CalculationTest, FaultsLeaveThePreviousResultsAndTheNextPressWorks) {
    const wchar_t* zero_divide = L"Floating point division by zero.";
    const wchar_t* invalid = L"Invalid floating point operation.";
    const wchar_t* overflow = L"Floating point overflow.";
    const Fault cases[] = {
        {L"0", L"5", zero_divide, false},         {L"-0", L"-5", zero_divide, false}, {L"0", L"0", invalid, false},
        {L"1e5120", L"1e5120", invalid, false},    // infinity minus infinity
        {L"1e5120", L"1", invalid, false},         // infinity over infinity
        {L"1", L"1E4931", overflow, false},        // the product with 100
        {L"1E-4000", L"1E1000", overflow, false},  // the quotient
        {L"1", L"1e4933", overflow, true},         // reading the measured value
    };
    for (const Fault& c : cases) {
        SCOPED_TRACE(Utf8(std::wstring(c.r) + L" / " + c.g));
        ASSERT_TRUE(NoBox(Compute(L"4", L"5")));
        ExpectResults(L"25.0000", L"01.0000");
        EXPECT_TRUE(Fill(form1_id::edReal, c.r).empty());
        const auto live = Fill(form1_id::edGot, c.g);
        if (c.reading_faults)
            EXPECT_EQ(live, std::vector<std::wstring>{c.message}) << "the live check reports the fault";
        else
            EXPECT_TRUE(live.empty());
        auto box = PressButton();
        ASSERT_TRUE(box) << "no fault box";
        EXPECT_EQ(box->text, c.message) << Show(box->text);
        EXPECT_EQ(box->caption, Title);
        EXPECT_EQ(std::string(ToString(box->kind)), ToString(BoxKind::MessageBox));
        ExpectResults(L"25.0000", L"01.0000");
        EXPECT_TRUE(NoBox(Compute(L"2", L"3")));
        ExpectResults(L"50.0000", L"01.0000");
    }
}

// Entering or leaving a result field writes its number again and never
// changes it: an infinite error stays INF, and a zero error after it shows
// zero.
TEST_F(CalculationTest, ResultFieldsKeepTheirNumbersThroughFocusChanges) {
    for (const auto& [r, g, rel] : {std::tuple{L"1", L"1e5120", L"INF"}, std::tuple{L"-1", L"1e5120", L"-INF"}}) {
        SCOPED_TRACE(Utf8(rel));
        ASSERT_TRUE(NoBox(Compute(r, g)));
        ExpectResults(rel, L"INF");
        ASSERT_TRUE(app_->FocusControl(form1_id::edR));
        ASSERT_TRUE(app_->FocusControl(form1_id::edAbs));
        ASSERT_TRUE(app_->FocusControl(form1_id::edReal));
        ExpectResults(rel, L"INF");
        EXPECT_TRUE(NoBox(Compute(L"4", L"4")));
        ExpectResults(L"00.0000", L"00.0000");
    }
}

// A second press with the same values leaves a result field alone, so a
// selection in it survives, also where its integer digits fill most of the
// significand (the text must read back as exactly the number shown).
TEST_F(CalculationTest, ASecondPressWithTheSameValuesKeepsTheSelection) {
    const Worked cases[] = {
        {L"1", L"999999999999999999", L"1E20", L"999999999999999998.0000"},
        {L"1", L"8741889633526311.25", L"874188963352631025.0000", L"8741889633526310.2500"},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(Utf8(c.abs));
        ASSERT_TRUE(NoBox(Compute(c.r, c.g)));
        ExpectResults(c.rel, c.abs);
        HWND abs = app_->Control(form1_id::edAbs);
        SendMessageW(abs, EM_SETSEL, 2, 9);
        ASSERT_TRUE(NoBox(PressButton()));
        ExpectResults(c.rel, c.abs);
        const LRESULT selection = SendMessageW(abs, EM_GETSEL, 0, 0);
        EXPECT_EQ(LOWORD(selection), 2);
        EXPECT_EQ(HIWORD(selection), 9);
    }
}

// The second press of a double click on the button is a press like the
// first: it computes when released over the button, and nothing when the
// mouse leaves the button before the release.
TEST_F(CalculationTest, ASecondPressComputesOnlyWhenReleasedOverTheButton) {
    ASSERT_TRUE(Fill(form1_id::edReal, L"4").empty());
    ASSERT_TRUE(Fill(form1_id::edGot, L"5").empty());
    HWND button = app_->Control(form1_id::Button1);
    const LPARAM over = MAKELPARAM(20, 20), off = MAKELPARAM(20, -60);
    PostMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, over);
    PostMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, off);
    PostMessageW(button, WM_LBUTTONUP, 0, off);
    auto boxes = app_->SettlePosted();
    ASSERT_TRUE(boxes);
    EXPECT_TRUE(boxes->empty());
    ExpectResults(L"00.0000", L"00.0000");

    PostMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, over);
    PostMessageW(button, WM_LBUTTONUP, 0, over);
    boxes = app_->SettlePosted();
    ASSERT_TRUE(boxes);
    EXPECT_TRUE(boxes->empty());
    ExpectResults(L"25.0000", L"01.0000");
}

}  // namespace
}  // namespace e2e
