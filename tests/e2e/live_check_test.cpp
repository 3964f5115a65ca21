// The keystroke filter and the live check of the two input fields.
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace e2e {
namespace {

class LiveCheckTest : public CalculatorTest {
protected:
    // Empties a field; the live check rejects the empty text, so a box is
    // expected and closed.
    void Clear(int id) {
        auto boxes = Fill(id, L"");
        ASSERT_EQ(boxes, std::vector<std::wstring>{BadText}) << "emptying a field gives one box";
    }
    // Puts text on the clipboard and sends WM_PASTE to the field.
    std::vector<OpenBox> Paste(int id, const std::wstring& text) {
        EXPECT_TRUE(PutOnClipboard(text));
        std::vector<OpenBox> boxes;
        auto send = std::make_unique<AsyncSend>(app_->Control(id), WM_PASTE, 0);
        WaitFor([&] { return send->Done() || !app_->Boxes().empty(); });
        if (auto box = app_->FinishOrCollectBox(std::move(send))) boxes.push_back(*box);
        return boxes;
    }
};

struct Typing {
    const char* what;
    int id;
    const wchar_t* keys;  // each one WM_CHAR
    int boxes;
    const wchar_t* text;  // the field afterwards
};

TEST_F(LiveCheckTest, EachRejectedChangeGivesExactlyOneBoxAndKeepsTheText) {
    const Typing cases[] = {
        {"comma becomes a point", form1_id::edReal, L"1,5", 0, L"1.5"},
        {"space is dropped", form1_id::edGot, L"1 2", 0, L"12"},
        {"trailing point", form1_id::edReal, L"12.", 0, L"12."},
        {"lone point", form1_id::edGot, L".", 0, L"."},
        {"second point", form1_id::edReal, L"1.5.", 1, L"1.5."},
        {"letter", form1_id::edGot, L"1a", 1, L"1a"},
        {"lone minus, then a digit", form1_id::edReal, L"-5", 1, L"-5"},
        {"exponent letter, then a digit", form1_id::edGot, L"1e5", 1, L"1e5"},
        {"deleting the last character", form1_id::edReal, L"7\b", 1, L""},
        {"no-break space is no space", form1_id::edGot, L"4\u00a0", 1, L"4\u00a0"},
    };
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.what);
        Clear(c.id);
        const auto boxes = TypeCollectingBoxes(c.id, c.keys);
        EXPECT_EQ(static_cast<int>(boxes.size()), c.boxes);
        for (const OpenBox& b : boxes) {
            EXPECT_EQ(b.text, BadText) << Show(b.text);
            EXPECT_EQ(b.caption, Title) << Show(b.caption);
        }
        EXPECT_EQ(app_->Text(c.id), c.text) << Show(app_->Text(c.id));
    }
}

struct Pasting {
    const wchar_t* text;
    int boxes;
};

// Pasted text does not pass the filter: a comma stays a comma.
TEST_F(LiveCheckTest, PastedTextIsCheckedAsItIs) {
    const Pasting cases[] = {{L"1,5", 1}, {L" 42", 0}, {L"42 ", 1}, {L"2.5e-1", 0}};
    for (const Pasting& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        Clear(form1_id::edReal);
        const auto boxes = Paste(form1_id::edReal, c.text);
        EXPECT_EQ(static_cast<int>(boxes.size()), c.boxes);
        for (const OpenBox& b : boxes) EXPECT_EQ(b.text, BadText) << Show(b.text);
        EXPECT_EQ(app_->Text(form1_id::edReal), c.text) << Show(app_->Text(form1_id::edReal));
    }
}

// The input fields set no limit of their own: a pasted text longer than
// the edit control's default limit (about 32 K characters) arrives whole.
TEST_F(LiveCheckTest, AFieldTakesATextLongerThanTheEditControlsDefaultLimit) {
    const std::wstring zeros(40000, L'0');
    Clear(form1_id::edGot);
    EXPECT_TRUE(Paste(form1_id::edGot, zeros).empty()) << "forty thousand zeros are a number";
    EXPECT_EQ(app_->Text(form1_id::edGot).size(), zeros.size());
}

TEST_F(LiveCheckTest, TheFieldsAreJudgedIndependently) {
    EXPECT_EQ(TypeCollectingBoxes(form1_id::edGot, L"x").size(), 1u);
    EXPECT_TRUE(TypeCollectingBoxes(form1_id::edReal, L"5").empty());
    EXPECT_EQ(TypeCollectingBoxes(form1_id::edReal, L"y").size(), 1u);
    EXPECT_TRUE(TypeCollectingBoxes(form1_id::edReal, L"\b").empty());
    EXPECT_EQ(app_->Text(form1_id::edReal), L"5");
    EXPECT_EQ(app_->Text(form1_id::edGot), L"x");
}

}  // namespace
}  // namespace e2e
