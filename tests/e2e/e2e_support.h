// What the end-to-end tests share: the executables under test and a fixture
// that starts the calculator for each test and makes sure it is gone after.
#pragma once

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "uMain/core/form1_names.h"
#include "window_driver.h"

namespace e2e {

// Unix paths given on the command line (CTest passes them):
//   --accuracy-exe=PATH --broken-exe=PATH --work-dir=DIR --record-browser=SCRIPT
// Option() gives one ("" if missing); a missing executable fails the test.
std::string Option(const char* name);
std::wstring AccuracyExe();
std::wstring BrokenFormExe();
// A Unix path as a Windows path on Wine's drive Z:; a path that does not
// start with '/' (the test kit's, on Windows) is taken as it is.
std::wstring UnixPathOnZ(const std::string& unix_path);

// The browser that the link's address reaches under Wine: ShellExecuteW
// hands an http(s) address to winebrowser.exe, which runs the command of
// HKCU\Software\Wine\WineBrowser "Browsers" with the address as its last
// argument. While this lives, that command is the recording browser
// (--record-browser=), which appends each address it is given as a line to
// the Unix file `record`. The file goes with it, and the setting is as
// before: the value put back, the key removed if this made it.
class RecordingBrowser {
public:
    explicit RecordingBrowser(const std::string& record);
    ~RecordingBrowser();
    RecordingBrowser(const RecordingBrowser&) = delete;
    RecordingBrowser& operator=(const RecordingBrowser&) = delete;

    // False when --record-browser= is missing or the setting was refused.
    bool Set() const { return set_; }
    // The addresses recorded so far, in their order.
    std::vector<std::wstring> Recorded() const;

private:
    std::wstring record_;
    bool set_ = false;
    bool createdKey_ = false;
    std::optional<std::wstring> before_;  // the value "Browsers" as found
};

// The texts of the boxes.
inline const std::wstring Title = L"Accuracy";
inline const std::wstring BadTrueValue = L"Ошибка ввода ДЕЙСТВИТЕЛЬНОГО значения";
inline const std::wstring BadMeasuredValue = L"Ошибка ввода ИЗМЕРЕННОГО значения";
inline const std::wstring BadText = L"Ошибка. Допускаются только цифры и одна точка";

// Operator<< for wide strings in assertion messages.
inline std::string Show(const std::wstring& s) { return "\"" + Utf8(s) + "\""; }

inline ::testing::AssertionResult NoBox(const std::optional<OpenBox>& b) {
    if (!b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "unexpected box " << Show(b->caption) << ": " << Show(b->text);
}

// With one box (`what`) open over the calculator: a key posted to edGot
// waits for it, then the box is closed the way SettlePosted closes it.
// `closed` gets the boxes that took (one); the key's arrival is the caller's
// to check, once the input that opened the box has returned.
inline void PostKeyHeldByTheBox(const App& app, const std::string& what, std::vector<OpenBox>& closed) {
    app.PostKey(app.Control(form1_id::edGot), '7');
    // Twice: the second covers the character that taking the key-down made.
    ASSERT_TRUE(app.TakePosted());
    ASSERT_TRUE(app.TakePosted());
    ASSERT_EQ(app.Boxes().size(), 1u) << what << " is still open";
    EXPECT_EQ(app.Text(form1_id::edGot), L"") << "the key waits for " << what;
    const auto boxes = app.SettlePosted();  // closes the box
    ASSERT_TRUE(boxes);
    ASSERT_EQ(boxes->size(), 1u);
    closed = *boxes;
}

// Whether the window stands centred in `area`: left = area's left + (area's
// width - window's width) / 2, and so the top, each half truncated toward
// zero as the program computes it.
inline ::testing::AssertionResult IsCentredIn(HWND window, const RECT& area) {
    const Box w = ScreenBox(window);
    const int left = area.left + (area.right - area.left - w.width) / 2;
    const int top = area.top + (area.bottom - area.top - w.height) / 2;
    if (w.left == left && w.top == top) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "window at " << ToString(w) << ", centred it would stand at left " << left
                                         << ", top " << top << " in the area "
                                         << ToString(Box{area.left, area.top, area.right - area.left,
                                                         area.bottom - area.top});
}

// The ways a user closes a plain message box: its button by Enter or Space
// (typed into the foreground window), Escape, Alt+F4, the close box
// (SC_CLOSE) and WM_CLOSE.
struct BoxCloseWay {
    const char* name;
    void (*close)(HWND box);
};
inline const BoxCloseWay BoxCloseWays[] = {
    {"Enter", [](HWND) { PressKey(VK_RETURN); }},
    {"Space", [](HWND) { PressKey(VK_SPACE); }},
    {"Escape", [](HWND) { PressKey(VK_ESCAPE); }},
    {"Alt+F4", [](HWND) { PressKey(VK_F4, AltKey); }},
    {"close box", [](HWND b) { PostMessageW(b, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"WM_CLOSE", [](HWND b) { PostMessageW(b, WM_CLOSE, 0, 0); }},
};

// One calculator serves every test built on this fixture: under emulation
// each Wine process costs seconds. Each test begins with no box
// open, both input fields empty, 00.0000 in both results and the focus in
// edReal; the calculator is closed with WM_CLOSE at the end of the run,
// which must end it with exit code 0.
class CalculatorTest : public ::testing::Test {
public:
    // Ends the shared calculator (at the end of the run).
    static void CloseShared();

protected:
    void SetUp() override;

    // Sets a field's text and closes whatever box the live check opens;
    // returns the boxes' texts.
    std::vector<std::wstring> Fill(int id, const std::wstring& text);
    // Types the characters one by one as WM_CHAR; each box that opens is
    // recorded and closed, then typing goes on. Returns the boxes seen.
    std::vector<OpenBox> TypeCollectingBoxes(int id, const std::wstring& chars);
    // Presses Button1; returns the box it opened, if any (closed again).
    std::optional<OpenBox> PressButton();

    App* app_ = nullptr;

private:
    static std::unique_ptr<App>& Shared();
};

// The same with a calculator of its own, for what only a fresh start shows.
class FreshCalculatorTest : public CalculatorTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<App> own_;
};

}  // namespace e2e
