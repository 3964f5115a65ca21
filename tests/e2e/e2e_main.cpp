/*
 * Runs the end-to-end tests against a calculator in a process of its own. main puts the
 * --name=value arguments into one options table before the tests start, and the paths of the
 * programs and of the browser script are read from it. Tests on CalculatorTest share one process,
 * started by the first that needs it and brought back to a known state by SetUp;
 * FreshCalculatorTest starts and closes one for each test. Input that may open a message box is
 * sent without blocking, so that the box can be collected and closed before the test goes on.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "e2e_support.h"
#include "tests/plain_result_printer.h"

namespace e2e {

namespace {

std::map<std::string, std::string>& Options() {
    static std::map<std::string, std::string> options;
    return options;
}

// A missing option records a failure but does not end the test: the caller still gets the empty
// path.
std::wstring ExeOption(const char* name) {
    std::wstring path = UnixPathOnZ(Option(name));
    if (path.empty()) ADD_FAILURE() << "--" << name << "= is not given";
    return path;
}

}  // namespace

// Looks up with find, so that asking for a missing name adds no entry.
std::string Option(const char* name) {
    auto it = Options().find(name);
    return it == Options().end() ? std::string() : it->second;
}

// For example "/tmp/a.exe" becomes "Z:\tmp\a.exe", and "bin/a.exe" becomes "bin\a.exe". An empty
// path stays empty, which is how ExeOption notices a missing option.
std::wstring UnixPathOnZ(const std::string& unix_path) {
    if (unix_path.empty()) return {};
    // The test kit on Windows gives Windows paths, relative to its folder.
    std::wstring path = unix_path.front() == '/' ? L"Z:" + Wide(unix_path) : Wide(unix_path);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::wstring AccuracyExe() { return ExeOption("accuracy-exe"); }
std::wstring BrokenFormExe() { return ExeOption("broken-exe"); }

namespace {
constexpr wchar_t BrowserKey[] = L"Software\\Wine\\WineBrowser";
}  // namespace

RecordingBrowser::RecordingBrowser(const std::string& record) : record_(UnixPathOnZ(record)) {
    // Addresses left by an earlier run must not show up in Recorded().
    DeleteFileW(record_.c_str());
    const std::string script = Option("record-browser");
    if (script.empty()) return;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, BrowserKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        return;
    // The setting as found comes back when this ends: the test kit checks
    // that a run leaves the prefix's settings as they were.
    createdKey_ = disposition == REG_CREATED_NEW_KEY;
    // The size offered is one character less than the zeroed buffer, 1023 of 1024, because a
    // registry string may be stored without its terminator; the last zero then still ends it.
    wchar_t before[1024] = {};
    DWORD size = sizeof before - sizeof(wchar_t);
    if (RegQueryValueExW(key, L"Browsers", nullptr, nullptr, reinterpret_cast<BYTE*>(before), &size) == ERROR_SUCCESS)
        before_ = std::wstring(before);
    // The command runs in a Unix shell, so it gets the record's Unix path, not the drive Z: form
    // in record_. The quotes keep paths with spaces whole.
    const std::wstring command = Wide("/bin/sh \"" + script + "\" \"" + record + "\"");
    // The length is in bytes and counts the terminating zero, as REG_SZ data should.
    set_ = RegSetValueExW(key, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                          static_cast<DWORD>(command.size() + 1) * DWORD{sizeof(wchar_t)}) == ERROR_SUCCESS;
    RegCloseKey(key);
}

RecordingBrowser::~RecordingBrowser() {
    if (before_) {
        const std::wstring& value = *before_;
        RegSetKeyValueW(HKEY_CURRENT_USER, BrowserKey, L"Browsers", REG_SZ, value.c_str(),
                        static_cast<DWORD>(value.size() + 1) * DWORD{sizeof(wchar_t)});
    } else {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, BrowserKey, L"Browsers");
    }
    // A key that was there before stays, with whatever else it holds.
    if (createdKey_) RegDeleteKeyW(HKEY_CURRENT_USER, BrowserKey);
    DeleteFileW(record_.c_str());
}

// Before the first address there is no file; the stream then fails to open and the list is empty.
std::vector<std::wstring> RecordingBrowser::Recorded() const {
    std::ifstream in(Utf8(record_));
    std::vector<std::wstring> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(Wide(line));
    return lines;
}

namespace {

// Returns null with the failure already recorded, so callers need only stop. If the form never
// shows, the App made here is destroyed on the way out.
std::unique_ptr<App> StartCalculator() {
    auto app = App::Start(AccuracyExe());
    if (!app) {
        ADD_FAILURE() << "cannot start Accuracy.exe, error " << GetLastError();
        return nullptr;
    }
    if (!app->WaitForForm()) {
        ADD_FAILURE() << "no visible TForm1 window with its eleven controls";
        return nullptr;
    }
    return app;
}

// Does nothing for a null or already ended calculator. Otherwise open boxes are closed before
// WM_CLOSE is posted, and the caller's pointer is emptied at the end.
void CloseWithCodeZero(std::unique_ptr<App>& app) {
    if (!app || !app->Running()) return;
    for (HWND b : app->Boxes()) app->CloseBox(b);
    app->PostToForm(WM_CLOSE);
    EXPECT_EQ(app->WaitForExit(), std::optional<DWORD>(0)) << "after WM_CLOSE";
    app.reset();
}

}  // namespace

// Returned by reference, so that SetUp can fill the slot and CloseShared can empty it.
std::unique_ptr<App>& CalculatorTest::Shared() {
    static std::unique_ptr<App> app;
    return app;
}

void CalculatorTest::CloseShared() { CloseWithCodeZero(Shared()); }

namespace {

// The expected results are written with a decimal point; under a user
// locale with another separator (a Windows set to Russian, say) the
// program rightly shows that one. CTest runs these under LC_ALL=C.UTF-8 and
// tests/e2e/real_keys.sh the decimal comma.
// Why a test must skip here, or "".
std::string NoDecimalPoint() {
    const wchar_t separator = UserDecimalSeparator();
    if (separator == L'.') return {};
    return "this user's decimal separator is \"" + Utf8(std::wstring(1, separator)) +
           "\"; the expected results are written with a point";
}

}  // namespace

void CalculatorTest::SetUp() {
    if (const std::string reason = NoDecimalPoint(); !reason.empty()) GTEST_SKIP() << reason;
    auto& shared = Shared();
    // A calculator that ended during an earlier test is replaced here, so the next test does not
    // inherit its loss.
    if (!shared || !shared->Running()) shared = StartCalculator();
    ASSERT_TRUE(shared);
    app_ = shared.get();
    for (HWND b : app_->Boxes()) app_->CloseBox(b);
    // 1 and 1 bring both results to 00.0000, whatever they showed.
    Fill(form1_id::edReal, L"1");
    Fill(form1_id::edGot, L"1");
    PressButton();
    // The fields are emptied only after the button has used them; the checks below rely on the
    // results staying as they are.
    Fill(form1_id::edReal, L"");
    Fill(form1_id::edGot, L"");
    ASSERT_EQ(app_->Text(form1_id::edR), L"00.0000");
    ASSERT_EQ(app_->Text(form1_id::edAbs), L"00.0000");
    ASSERT_TRUE(app_->FocusControl(form1_id::edReal));
}

// Does not call the base SetUp: the shared calculator is left alone, and the fields are not
// touched. Pointing app_ at own_ makes the inherited helpers work on this process.
void FreshCalculatorTest::SetUp() {
    if (const std::string reason = NoDecimalPoint(); !reason.empty()) GTEST_SKIP() << reason;
    own_ = StartCalculator();
    ASSERT_TRUE(own_);
    app_ = own_.get();
}

// GoogleTest calls this even when SetUp skipped or failed; own_ may then be null, which
// CloseWithCodeZero accepts.
void FreshCalculatorTest::TearDown() { CloseWithCodeZero(own_); }

std::vector<std::wstring> CalculatorTest::Fill(int id, const std::wstring& text) {
    std::vector<std::wstring> texts;
    auto send = app_->SetText(id, text);
    if (auto box = app_->FinishOrCollectBox(std::move(send))) texts.push_back(box->text);
    return texts;
}

// One character goes out per call, so a box is collected and closed before the next character is
// typed. Type returns false when the send is still pending, and only then is a box looked for.
std::vector<OpenBox> CalculatorTest::TypeCollectingBoxes(int id, const std::wstring& chars) {
    std::vector<OpenBox> boxes;
    for (wchar_t ch : chars) {
        std::unique_ptr<AsyncSend> pending;
        if (!app_->Type(id, std::wstring(1, ch), &pending)) {
            if (auto box = app_->FinishOrCollectBox(std::move(pending))) boxes.push_back(*box);
        }
    }
    return boxes;
}

std::optional<OpenBox> CalculatorTest::PressButton() {
    return app_->FinishOrCollectBox(app_->Click(form1_id::Button1));
}

}  // namespace e2e

namespace {
// This teardown comes after the last test but still inside RUN_ALL_TESTS, so a wrong exit code
// fails the run.
class CloseSharedCalculator : public ::testing::Environment {
    void TearDown() override { e2e::CalculatorTest::CloseShared(); }
};
}  // namespace

int main(int argc, char** argv) {
    // Unbuffered, so that the log of a run that dies shows how far it got.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::PlainResultPrinter::Install();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        // "--work-dir=/tmp/a" has its first "=" at 10, giving the name "work-dir" and the value
        // "/tmp/a". A later "=" stays in the value, a repeated name keeps the last value, and
        // other arguments are ignored.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos)
            e2e::Options()[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
    }
    // The test kit's run under Wine (tests/kit/kit_test.sh) names the
    // recording browser here: its run-tests.cmd is the one users run.
    if (const char* browser = std::getenv("E2E_RECORD_BROWSER"); browser && e2e::Option("record-browser").empty())
        e2e::Options()["record-browser"] = browser;
    e2e::BecomeDpiAware();
    ::testing::AddGlobalTestEnvironment(new CloseSharedCalculator);
    return RUN_ALL_TESTS();
}
