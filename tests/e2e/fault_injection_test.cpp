// System calls that fail. AccuracyFaults is the program with the call named
// by ACCURACY_INJECT failing (fault_injection_startup.cpp); each failed call
// is noted in the file named by ACCURACY_INJECT_LOG, so every case shows
// that its seam was reached. At start-up a failure ends in the fatal box and
// exit code 1; once the window runs, it goes on working.
#include <cstdio>
#include <gtest/gtest.h>
#include <regex>

#include "e2e_support.h"
#include "faults_program.h"

namespace e2e {
namespace {

// Built by append: GCC 12 at -O3 reports a false -Wrestrict in the
// operator+ of e2e_support.h's Show and NoBox.
std::string Quoted(const std::wstring& text) {
    std::string quoted = "\"";
    quoted.append(Utf8(text));
    quoted.append("\"");
    return quoted;
}

::testing::AssertionResult NoBoxSeen(const std::optional<OpenBox>& box) {
    if (!box) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "unexpected box " << Quoted(box->caption) << ": " << Quoted(box->text);
}

// The system's text for an error, as the program puts it into a message.
std::wstring SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = buffer ? buffer : L"";
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

std::wstring RegexEscaped(const std::wstring& text) {
    static const std::wstring special = L"\\^$.|?*+()[]{}";
    std::wstring escaped;
    for (wchar_t c : text) {
        if (special.find(c) != std::wstring::npos) escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

// The fatal box: "Exception <class> in module AccuracyFaults.exe at
// <address>.\r\n<message>.\r\n", the point added only when the message has
// none.
std::wregex FatalText(const std::wstring& error_class, const std::wstring& message) {
    const std::wstring point = message.back() == L'.' ? L"" : L".";
    return std::wregex(L"Exception " + error_class + L" in module AccuracyFaults\\.exe at [0-9A-F]{8}\\.\r\n" +
                       RegexEscaped(message + point) + L"\r\n");
}

// 4 and 5: 25.0000 per cent, 01.0000 absolute; no box on the way.
void ExpectItComputes(const App& app) {
    EXPECT_TRUE(NoBoxSeen(app.FinishOrCollectBox(app.SetText(form1_id::edReal, L"4"))));
    EXPECT_TRUE(NoBoxSeen(app.FinishOrCollectBox(app.SetText(form1_id::edGot, L"5"))));
    EXPECT_TRUE(NoBoxSeen(app.FinishOrCollectBox(app.Click(form1_id::Button1))));
    EXPECT_EQ(app.Text(form1_id::edR), L"25.0000") << Quoted(app.Text(form1_id::edR));
    EXPECT_EQ(app.Text(form1_id::edAbs), L"01.0000") << Quoted(app.Text(form1_id::edAbs));
}

void ExpectClosesWithCodeZero(const App& app) {
    EXPECT_TRUE(app.Boxes().empty());
    app.PostToForm(WM_CLOSE);
    EXPECT_EQ(app.WaitForExit(), std::optional<DWORD>(0)) << "after WM_CLOSE";
}

struct StartUpCase {
    const wchar_t* inject;
    const char* failed_call;
    std::wstring error_class;
    std::wstring message;
};

// A failure names the case by its word, not by the bytes of the record.
void PrintTo(const StartUpCase& c, std::ostream* os) { *os << Utf8(c.inject); }

class StartUpFaultTest : public ::testing::TestWithParam<StartUpCase> {};

TEST_P(StartUpFaultTest, EndsInTheFatalBoxAndCodeOne) {
    const StartUpCase& c = GetParam();
    Injection injection(c.inject);
    auto app = App::Start(FaultsExe());
    ASSERT_TRUE(app) << "cannot start AccuracyFaults.exe, error " << GetLastError();
    auto box = app->WaitForBox(BoxKind::MessageBox, StartTimeout);
    ASSERT_TRUE(box) << "no fatal box";
    std::wstring shown = box->text;
    for (std::size_t at = 0; (at = shown.find(L"\r\n", at)) != std::wstring::npos;) shown.replace(at, 2, L"\\r\\n");
    std::printf("the box says: %s\n", Utf8(shown).c_str());
    EXPECT_EQ(box->caption, L"Application Error") << Quoted(box->caption);
    EXPECT_TRUE(std::regex_match(box->text, FatalText(c.error_class, c.message))) << Quoted(box->text);
    EXPECT_EQ(box->owner, nullptr);
    EXPECT_TRUE(box->has_icon);
    EXPECT_EQ(app->Boxes().size(), 1u);
    EXPECT_EQ(app->VisibleForm(), nullptr) << "no calculator window is shown";
    // The first failed call is the last: it ends the start.
    EXPECT_EQ(injection.Failed(), std::vector<std::string>{c.failed_call});
    EXPECT_TRUE(app->Running()) << "the program waits for the box";
    app->CloseBox(box->hwnd);
    EXPECT_EQ(app->WaitForExit(), std::optional<DWORD>(1));
}

// The first control made is Label1, in Tahoma; the first edit field edReal.
INSTANTIATE_TEST_SUITE_P(
    Injected, StartUpFaultTest,
    ::testing::Values(StartUpCase{L"font", "CreateFontW", L"EOutOfResources", L"Error creating font Tahoma"},
                      StartUpCase{L"control", "CreateWindowExW", L"EOSError",
                                  L"Error creating window edReal: " + SystemText(ERROR_NOT_ENOUGH_MEMORY)},
                      StartUpCase{L"mainwindow", "CreateWindowExW", L"EOSError",
                                  L"Error creating window TForm1: " + SystemText(ERROR_NOT_ENOUGH_MEMORY)}),
    [](const ::testing::TestParamInfo<StartUpCase>& c) { return Utf8(c.param.inject); });

// A processor without SSE2, which every other file of the program may use:
// the entry point says so in a box before anything else of the program runs
// (no fatal-fault box, no window), and the program ends with code 1.
TEST(ProcessorCheckTest, WithoutSse2TheProgramSaysSoAndEndsWithCodeOne) {
    Injection injection(L"nosse2");
    auto app = App::Start(FaultsExe());
    ASSERT_TRUE(app) << "cannot start AccuracyFaults.exe, error " << GetLastError();
    auto box = app->WaitForBox(BoxKind::MessageBox, StartTimeout);
    ASSERT_TRUE(box) << "no box";
    EXPECT_EQ(box->caption, L"Accuracy") << Quoted(box->caption);
    EXPECT_NE(box->text.find(L"SSE2"), std::wstring::npos) << Quoted(box->text);
    EXPECT_EQ(box->owner, nullptr);
    ASSERT_TRUE(box->has_icon);
    EXPECT_GT(IconRedShare(box->icon), 0.25) << "the error icon is a red disc";
    EXPECT_EQ(app->VisibleForm(), nullptr) << "no calculator window is shown";
    EXPECT_EQ(injection.Failed(), std::vector<std::string>{"IsProcessorFeaturePresent"});
    app->CloseBox(box->hwnd);
    EXPECT_EQ(app->WaitForExit(), std::optional<DWORD>(1));
}

// An x87 unit that leaves the zero-divide condition masked (x86 emulation
// on Arm has been seen to) would show "INF" where the calculator reports the
// fault: the program names what the unit lacks before any window, and ends
// with code 1.
TEST(ProcessorCheckTest, WithAnEmulatedUnitTheProgramSaysWhatItLacksAndEndsWithCodeOne) {
    Injection injection(L"x87nozerodivide");
    auto app = App::Start(FaultsExe());
    ASSERT_TRUE(app) << "cannot start AccuracyFaults.exe, error " << GetLastError();
    auto box = app->WaitForBox(BoxKind::MessageBox, StartTimeout);
    ASSERT_TRUE(box) << "no box";
    EXPECT_EQ(box->caption, L"Accuracy") << Quoted(box->caption);
    EXPECT_NE(box->text.find(L"x87"), std::wstring::npos) << Quoted(box->text);
    EXPECT_NE(box->text.find(L"\u2022 сигнала о делении на ноль"), std::wstring::npos) << Quoted(box->text);
    EXPECT_EQ(box->text.find(L"\u2022", box->text.find(L"\u2022") + 1), std::wstring::npos)
        << "one lack only: " << Quoted(box->text);
    EXPECT_NE(box->text.find(L"нельзя ручаться"), std::wstring::npos) << Quoted(box->text);
    EXPECT_EQ(box->owner, nullptr);
    ASSERT_TRUE(box->has_icon);
    EXPECT_GT(IconRedShare(box->icon), 0.25) << "the error icon is a red disc";
    EXPECT_EQ(app->VisibleForm(), nullptr) << "no calculator window is shown";
    EXPECT_EQ(injection.Failed(), std::vector<std::string>{"DefaultControlWord"});
    app->CloseBox(box->hwnd);
    EXPECT_EQ(app->WaitForExit(), std::optional<DWORD>(1));
}

// Neither COM nor OLE starts: nothing that the window needs depends on
// them, so it shows, computes and ends as usual.
TEST(RunningFaultTest, WithoutComAndOleTheWindowWorks) {
    Injection injection(L"com");
    auto app = App::Start(FaultsExe());
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->WaitForForm()) << "no calculator window";
    EXPECT_EQ(injection.Failed(), (std::vector<std::string>{"OleInitialize", "CoInitializeEx"}));
    EXPECT_TRUE(app->Boxes().empty());
    ExpectItComputes(*app);
    ExpectClosesWithCodeZero(*app);
}

// The shell cannot open the maker's address: the link does nothing, no box.
TEST(RunningFaultTest, LinkThatTheShellCannotOpenDoesNothing) {
    Injection injection(L"shell");
    auto app = App::Start(FaultsExe());
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->WaitForForm()) << "no calculator window";
    const Box b = ClientBox(app->Control(form1_id::Label6));
    app->PostMouseClick(form1_id::Label6, {b.width / 2, b.height / 2}, {b.width / 2, b.height / 2});
    const auto boxes = app->SettlePosted();
    ASSERT_TRUE(boxes) << "the calculator stopped answering";
    EXPECT_TRUE(boxes->empty()) << "box " << Quoted(boxes->front().text);
    EXPECT_EQ(injection.Failed(), std::vector<std::string>{"ShellExecuteW"});
    ExpectItComputes(*app);
    ExpectClosesWithCodeZero(*app);
}

// Another program holds the clipboard open during a paste: the edit field
// cannot read it, and nothing is pasted. Once it is free, the same paste
// arrives, so it was the lock that stopped it.
TEST(RunningFaultTest, PasteWhileTheClipboardIsLockedPastesNothing) {
    auto app = App::Start(AccuracyExe());
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->WaitForForm()) << "no calculator window";
    ASSERT_TRUE(PutOnClipboard(L"123"));
    EXPECT_TRUE(NoBoxSeen(app->FinishOrCollectBox(app->SetText(form1_id::edReal, L"4"))));
    SendMessageW(app->Control(form1_id::edReal), EM_SETSEL, 1, 1);

    ASSERT_TRUE(OpenClipboard(nullptr));
    auto paste = std::make_unique<AsyncSend>(app->Control(form1_id::edReal), WM_PASTE, 0);
    WaitFor([&] { return paste->Done() || !app->Boxes().empty(); });
    EXPECT_TRUE(NoBoxSeen(app->FinishOrCollectBox(std::move(paste))));
    EXPECT_EQ(app->Text(form1_id::edReal), L"4") << Quoted(app->Text(form1_id::edReal));
    EXPECT_TRUE(CloseClipboard());

    paste = std::make_unique<AsyncSend>(app->Control(form1_id::edReal), WM_PASTE, 0);
    WaitFor([&] { return paste->Done() || !app->Boxes().empty(); });
    EXPECT_TRUE(NoBoxSeen(app->FinishOrCollectBox(std::move(paste))));
    EXPECT_EQ(app->Text(form1_id::edReal), L"4123") << Quoted(app->Text(form1_id::edReal));

    ExpectItComputes(*app);
    ExpectClosesWithCodeZero(*app);
}

}  // namespace
}  // namespace e2e
