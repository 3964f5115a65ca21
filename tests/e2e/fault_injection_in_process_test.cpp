// A font that cannot be made while the window runs: a density change makes
// every control's font anew. Wine never sends WM_DPICHANGED, so the window
// is built in this process, and CreateFontW fails through this program's
// own import table (fault_injection.h). The fault goes to the reporter that
// the application object installs as its fault box; here a recorder.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/toolkit/caught_faults.h"
#include "app/toolkit/description/scaling.h"
#include "fault_injection.h"
#include "uMain/uMain.h"

namespace {

std::vector<std::string> reported;
int failedFonts = 0;

void RecordFault(const void*, const Exception& error) {
    reported.push_back(std::string(error.ClassName()) + ": " + error.Message());
}

HFONT WINAPI FailingCreateFontW(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                LPCWSTR) {
    ++failedFonts;
    return nullptr;
}

// CreateFontW fails while it lives.
class FailingFonts {
public:
    FailingFonts()
        : real_(fault_injection::ReplaceImport(GetModuleHandleW(nullptr), "gdi32.dll", "CreateFontW",
                                               reinterpret_cast<void*>(&FailingCreateFontW))) {}
    ~FailingFonts() {
        if (real_) fault_injection::ReplaceImport(GetModuleHandleW(nullptr), "gdi32.dll", "CreateFontW", real_);
    }
    FailingFonts(const FailingFonts&) = delete;
    FailingFonts& operator=(const FailingFonts&) = delete;
    bool Set() const { return real_ != nullptr; }

private:
    void* real_;
};

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); }

// Where each control stands and how high its font is.
struct ControlState {
    RECT place;
    int fontHeight;
    bool operator==(const ControlState& other) const {
        return EqualRect(&place, &other.place) && fontHeight == other.fontHeight;
    }
};

std::vector<ControlState> ControlStates(const TForm1& form) {
    std::vector<ControlState> states;
    for (const auto& control : form.Controls()) {
        ControlState state{{}, control->FontHeight()};
        GetWindowRect(control->Handle(), &state.place);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&state.place), 2);
        states.push_back(state);
    }
    return states;
}

void ChangeDensity(HWND window, int density) {
    RECT proposed{};
    GetWindowRect(window, &proposed);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(density, density), reinterpret_cast<LPARAM>(&proposed));
}

// The form moves to a new density as a whole or not at all: a control that
// cannot have its font leaves every control, and the form, where they were,
// so the next change scales each of them from the density it is really at.
TEST(FontFaultWhileRunningTest, IsReportedAndTheFormKeepsItsDensityAsAWhole) {
    auto form = std::make_unique<TForm1>();
    const HWND window = form->Handle();
    const HFONT label1Font = FontOf(form->Label1->Handle());
    ASSERT_NE(label1Font, nullptr);
    ASSERT_EQ(form->Label1->FontHandle(), label1Font);
    const int density = form->PixelsPerInch();
    const int other = density == 96 ? 144 : 96;
    const std::vector<ControlState> before = ControlStates(*form);

    reported.clear();
    SetFaultReporter(&RecordFault);
    {
        FailingFonts failing;
        ASSERT_TRUE(failing.Set()) << "CreateFontW is not imported by name";
        ChangeDensity(window, other);
    }
    SetFaultReporter(nullptr);

    EXPECT_GE(failedFonts, 1) << "the failing CreateFontW was not called";
    // One box for the whole change.
    EXPECT_EQ(reported, std::vector<std::string>{"EOutOfResources: Error creating font Tahoma"});
    EXPECT_EQ(FontOf(form->Label1->Handle()), label1Font) << "Label1 keeps the font it had";
    EXPECT_EQ(form->Label1->FontHandle(), label1Font);
    EXPECT_NE(GetObjectType(label1Font), 0u) << "and that font still exists";
    EXPECT_EQ(form->PixelsPerInch(), density);
    EXPECT_TRUE(ControlStates(*form) == before) << "a control was left at the new density";

    // The next change, with fonts, scales every control once.
    ChangeDensity(window, other);
    EXPECT_EQ(form->PixelsPerInch(), other);
    const auto& controls = form->Controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->FontHeight(), ScaleValue(before[i].fontHeight, other, density)) << controls[i]->Name();

    // The window goes on working: 4 and 5.
    form->edReal->SetText(u"4");
    form->edGot->SetText(u"5");
    form->Button1Click(*form->Button1);
    EXPECT_EQ(form->edR->Text(), u"25.0000");
    EXPECT_EQ(form->edAbs->Text(), u"01.0000");
}

}  // namespace
