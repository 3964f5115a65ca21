// The calculator window and its application object built in this process,
// where the test can change what the program reads from the system: the
// user's decimal separator (Wine does not show one process another's change
// of regional settings).
#include <gtest/gtest.h>
#include <memory>

#include "app/application.h"
#include "numtext/format_settings.h"
#include "uMain/uMain.h"

namespace {

// The user's decimal separator for the length of a test, put back at its end.
class UserSeparator {
public:
    UserSeparator() { GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original_, 8); }
    ~UserSeparator() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original_); }
    UserSeparator(const UserSeparator&) = delete;
    UserSeparator& operator=(const UserSeparator&) = delete;

    // Changes the setting and tells the program, as Windows does.
    static void Set(const wchar_t* separator) {
        ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
        SendMessageW(ApplicationWindow(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    }

private:
    wchar_t original_[8] = L".";
};

std::u16string TextOf(const Control* control) { return control->Text(); }

// The calculator shown, with the user's separator put back at the end.
class InProcess : public ::testing::Test {
protected:
    void SetUp() override {
        application_.CreateForm(Form1);
        ASSERT_TRUE(Form1);
        Form1->ShowFirst(SW_SHOWNORMAL);
    }
    void TearDown() override { Form1 = nullptr; }

private:
    UserSeparator restore_;
    Application application_;
};

// The separator is read again on WM_SETTINGCHANGE. A result field shows the
// new one from its next re-write on, and the number stays what it was.
TEST_F(InProcess, AChangedSeparatorNeverChangesTheNumberAResultFieldShows) {
    UserSeparator::Set(L",");
    ASSERT_EQ(FormatSettings.DecimalSeparator, u',');
    Form1->edReal->SetText(u"1");
    Form1->edGot->SetText(u"1.1234567");
    Form1->Button1Click(*Form1->Button1);
    EXPECT_EQ(TextOf(Form1->edR), u"12,3457");
    EXPECT_EQ(TextOf(Form1->edAbs), u"00,1235");

    UserSeparator::Set(L".");
    ASSERT_EQ(FormatSettings.DecimalSeparator, u'.');
    EXPECT_EQ(TextOf(Form1->edR), u"12,3457") << "a change of settings writes nothing";
    SetFocus(Form1->edR->Handle());
    EXPECT_EQ(TextOf(Form1->edR), u"12.3457");
    SetFocus(Form1->edAbs->Handle());
    EXPECT_EQ(TextOf(Form1->edR), u"12.3457");
    EXPECT_EQ(TextOf(Form1->edAbs), u"00.1235");
}

// A new result is compared with the number a field shows, read with the
// separator its text was written with: the same number writes nothing,
// whatever separator is in force now; another number is written with the
// separator in force.
TEST_F(InProcess, ANewResultIsComparedWithTheNumberShownInItsOwnSeparator) {
    UserSeparator::Set(L",");
    Form1->edReal->SetText(u"1");
    Form1->edGot->SetText(u"2");
    Form1->Button1Click(*Form1->Button1);
    EXPECT_EQ(TextOf(Form1->edR), u"100,0000");
    EXPECT_EQ(TextOf(Form1->edAbs), u"01,0000");

    UserSeparator::Set(L".");
    Form1->Button1Click(*Form1->Button1);
    EXPECT_EQ(TextOf(Form1->edR), u"100,0000") << "100 is the number shown: nothing is written";
    EXPECT_EQ(TextOf(Form1->edAbs), u"01,0000") << "1 is the number shown: nothing is written";

    Form1->edGot->SetText(u"3");
    Form1->Button1Click(*Form1->Button1);
    EXPECT_EQ(TextOf(Form1->edR), u"200.0000");
    EXPECT_EQ(TextOf(Form1->edAbs), u"02.0000");
}

}  // namespace
