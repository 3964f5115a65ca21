// A program that leaks a font, a brush or a device context per density
// change or per press dies after hours of use. Here the calculator and its
// application object live in this process, where their objects can be
// counted (object_ledger.h) and WM_DPICHANGED delivered (Wine never sends
// it); after many density changes, presses (with their boxes) and focus
// changes, every count must be back where it was after start-up.
//
// E2E_HANDLE_BALANCE=long runs the long form (1,000 density changes, 10,000
// presses, 1,000 focus changes); by default a short one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/fault_boxes.h"
#include "app/toolkit/caught_faults.h"
#include "object_ledger.h"
#include "uMain/uMain.h"

namespace {

struct Workload {
    int densityChanges;
    int presses;
    int focusChanges;
};

Workload ChosenWorkload() {
    const char* form = std::getenv("E2E_HANDLE_BALANCE");
    if (form && std::strcmp(form, "long") == 0) return {1000, 10000, 1000};
    return {50, 500, 50};
}

// Closes every box of this thread once its modal loop runs: the thread's
// timer message is dispatched by that loop. Counts the boxes it closed.
class BoxCloser {
public:
    BoxCloser() : timer_(SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &Tick)) {}
    ~BoxCloser() { KillTimer(nullptr, timer_); }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;

    bool Running() const { return timer_ != 0; }
    static long Closed() { return closed_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), &CloseIfBox, 0); }
    static BOOL CALLBACK CloseIfBox(HWND window, LPARAM) {
        wchar_t name[16] = L"";
        GetClassNameW(window, name, 16);
        // A message box and a task dialog alike; EndDialog hides the box at
        // once, so it is not found again.
        if (IsWindowVisible(window) && std::wcscmp(name, L"#32770") == 0) {
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            ++closed_;
        }
        return TRUE;
    }

    UINT_PTR timer_;
    static inline long closed_ = 0;
};

// Until the queue stays empty: paints, posted messages, boxes closing.
void Settle() {
    for (int round = 0; round < 5; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(20);
    }
}

// The boxes that one press brings: the texts of the fields, then a click.
struct Press {
    const char16_t* real;
    const char16_t* got;
    long boxes;  // what the press shows
};

constexpr Press Presses[] = {
    {u"", u"", 1},    // the true value cannot be read: a plain message
    {u"0", u"5", 1},  // division by zero: the fault box
    {u"4", u"5", 0},  // a result
    {u"1", u"", 1},   // the measured value cannot be read
};

class Stopwatch {
public:
    double Seconds() const { return static_cast<double>(GetTickCount64() - start_) / 1000.0; }

private:
    ULONGLONG start_ = GetTickCount64();
};

TEST(HandleBalance, CountsAreBackAfterDensityChangesPressesAndFocusChanges) {
    const Workload work = ChosenWorkload();
    const std::vector<std::string> missing = object_ledger::Install();
    ASSERT_TRUE(missing.empty()) << "not imported by name: " << testing::PrintToString(missing);
    BoxCloser closer;
    ASSERT_TRUE(closer.Running());

    Application application;
    SetFaultReporter(&ReportFault);  // as the program's start-up does
    application.CreateForm(Form1);
    ASSERT_TRUE(Form1);
    Form1->ShowFirst(SW_SHOWNORMAL);
    Settle();
    const object_ledger::Counts startUp = object_ledger::Now();
    std::printf("after start-up: %s\n", startUp.ToString().c_str());
    // The ledger sees the program: every control has a font of its own.
    ASSERT_GE(startUp.live[object_ledger::Font], 11);
    ASSERT_GE(startUp.windows, 12);

    const HWND form = Form1->Handle();
    const int density = Form1->PixelsPerInch();
    const int other = density == 96 ? 144 : 96;
    Stopwatch densityTime;
    for (int i = 0; i < work.densityChanges; ++i) {
        const int dpi = i % 2 == 0 ? other : density;
        RECT proposed{};
        GetWindowRect(form, &proposed);
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&proposed));
    }
    Settle();
    const double densitySeconds = densityTime.Seconds();
    EXPECT_EQ(Form1->PixelsPerInch(), work.densityChanges % 2 == 0 ? density : other);
    const object_ledger::Counts afterDensity = object_ledger::Now();
    std::printf("after %d density changes (%.1f s): %s\n", work.densityChanges, densitySeconds,
                afterDensity.ToString().c_str());
    EXPECT_EQ(afterDensity, startUp);

    Stopwatch pressTime;
    int wrongBoxCounts = 0;
    for (int i = 0; i < work.presses; ++i) {
        const Press& press = Presses[static_cast<std::size_t>(i) % std::size(Presses)];
        // Emptying a field shows the box of the live check; it is closed too.
        Form1->edReal->SetText(press.real);
        Form1->edGot->SetText(press.got);
        const long before = BoxCloser::Closed();
        SendMessageW(Form1->Button1->Handle(), BM_CLICK, 0, 0);
        const long shown = BoxCloser::Closed() - before;
        if (shown != press.boxes && ++wrongBoxCounts <= 5)
            ADD_FAILURE() << "press " << i << " showed " << shown << " boxes, not " << press.boxes;
    }
    Settle();
    const double pressSeconds = pressTime.Seconds();
    EXPECT_EQ(wrongBoxCounts, 0);
    const object_ledger::Counts afterPresses = object_ledger::Now();
    std::printf("after %d presses, %ld boxes closed (%.1f s): %s\n", work.presses, BoxCloser::Closed(), pressSeconds,
                afterPresses.ToString().c_str());
    EXPECT_EQ(afterPresses, startUp);

    const HWND stops[] = {Form1->edReal->Handle(), Form1->edGot->Handle(), Form1->Button1->Handle(),
                          Form1->edR->Handle(), Form1->edAbs->Handle()};
    Stopwatch focusTime;
    int focusMissed = 0;
    for (int i = 0; i < work.focusChanges; ++i) {
        const HWND target = stops[static_cast<std::size_t>(i) % std::size(stops)];
        SetFocus(target);
        if (GetFocus() != target) ++focusMissed;
    }
    Settle();
    const double focusSeconds = focusTime.Seconds();
    EXPECT_EQ(focusMissed, 0);
    const object_ledger::Counts afterFocus = object_ledger::Now();
    std::printf("after %d focus changes (%.1f s): %s\n", work.focusChanges, focusSeconds,
                afterFocus.ToString().c_str());
    EXPECT_EQ(afterFocus, startUp);
    std::fflush(stdout);
    Form1 = nullptr;
}

}  // namespace
