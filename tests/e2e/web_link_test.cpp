// The link label opens the maker's address through the shell. Under Wine,
// ShellExecuteW hands an http(s) address to winebrowser.exe, which runs the
// command of HKCU\Software\Wine\WineBrowser "Browsers" with the address as
// its last argument: here a script that writes down what it was given.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

#include "e2e_support.h"
// Made by the build from the setting ACCURACY_MAKER_ADDRESS: the address the
// program was built with.
#include "uMain/maker_address.h"

namespace e2e {
namespace {

const std::wstring ConfiguredAddress(std::begin(MakerAddress), std::end(MakerAddress) - 1);

int CountProcesses(const wchar_t* exe_name) {
    int n = 0;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W pe{};
    pe.dwSize = sizeof pe;
    for (BOOL ok = Process32FirstW(snap, &pe); ok; ok = Process32NextW(snap, &pe))
        if (_wcsicmp(pe.szExeFile, exe_name) == 0) ++n;
    CloseHandle(snap);
    return n;
}

class WebLinkTest : public CalculatorTest {
protected:
    void SetUp() override {
        // The test kit on Windows has no recorder: a click would open the
        // user's own browser.
        if (Option("record-browser").empty())
            GTEST_SKIP() << "no recording browser (--record-browser=): a click would open this user's browser; "
                            "the run under Wine records the address";
        const std::string work = Option("work-dir");
        ASSERT_FALSE(work.empty()) << "--work-dir= needed";
        browser_.emplace(work + "/browser-" + std::to_string(GetCurrentProcessId()) + ".txt");
        ASSERT_TRUE(browser_->Set()) << "--record-browser= needed";
        CalculatorTest::SetUp();
    }
    void TearDown() override {
        CalculatorTest::TearDown();
        browser_.reset();
    }

    std::vector<std::wstring> Recorded() const { return browser_->Recorded(); }
    // Waits until every winebrowser.exe has ended, i.e. handed the address on.
    bool BrowsersDone() const {
        return WaitFor([] { return CountProcesses(L"winebrowser.exe") == 0; });
    }
    Box LabelBox() const { return ClientBox(app_->Control(form1_id::Label6)); }

    std::optional<RecordingBrowser> browser_;
};

TEST_F(WebLinkTest, ClickOnTheLinkOpensTheMakersAddress) {
    const std::wstring caption = app_->Text(form1_id::Label6);
    EXPECT_EQ(caption, ConfiguredAddress) << Show(caption);
    const Box b = LabelBox();
    app_->PostMouseClick(form1_id::Label6, {b.width / 2, b.height / 2}, {b.width / 2, b.height / 2});
    ASSERT_TRUE(WaitFor([&] { return !Recorded().empty(); })) << "the browser command was not run";
    EXPECT_TRUE(BrowsersDone());
    EXPECT_EQ(Recorded(), std::vector<std::wstring>{caption}) << "opened once, the caption's address";
    EXPECT_TRUE(app_->Boxes().empty());
}

TEST_F(WebLinkTest, PressOnTheLinkWithReleaseOutsideOpensNothing) {
    const Box b = LabelBox();
    // Released above the label, and then to its right.
    app_->PostMouseClick(form1_id::Label6, {b.width / 2, b.height / 2}, {b.width / 2, -20});
    app_->PostMouseClick(form1_id::Label6, {b.width / 2, b.height / 2}, {b.width + 30, b.height / 2});
    // Posted messages are handled in order: once this character has arrived,
    // the presses and releases have been handled, and any shell call made.
    PostMessageW(app_->Control(form1_id::edGot), WM_CHAR, L'7', 0);
    ASSERT_TRUE(WaitFor([&] { return app_->Text(form1_id::edGot) == L"7"; }));
    EXPECT_TRUE(BrowsersDone());
    EXPECT_TRUE(Recorded().empty()) << "opened " << Utf8(Recorded().front());

    // Clicking a label other than the link opens nothing either.
    for (int id : {form1_id::Label1, form1_id::Label4}) app_->PostMouseClick(id, {3, 3}, {3, 3});
    PostMessageW(app_->Control(form1_id::edGot), WM_CHAR, L'8', 0);
    ASSERT_TRUE(WaitFor([&] { return app_->Text(form1_id::edGot) == L"78"; }));
    EXPECT_TRUE(BrowsersDone());
    EXPECT_TRUE(Recorded().empty());

    // The recorder works in this run: a whole click is written down.
    app_->PostMouseClick(form1_id::Label6, {b.width / 2, b.height / 2}, {b.width / 2, b.height / 2});
    EXPECT_TRUE(WaitFor([&] { return Recorded().size() == 1; }));
}

}  // namespace
}  // namespace e2e
