// System calls that fail or answer as an older system would, through this
// program's own import table (fault_injection.h), with the window or the box
// in this process:
// - a font that cannot be made while the window runs: a density change
//   makes every control's font anew, and Wine never sends WM_DPICHANGED.
//   The fault goes to the reporter that the application object installs as
//   its fault box; here a recorder.
// - the fallback box's font on a system before Vista, which refuses the
//   larger NONCLIENTMETRICSW that Vista brought (Wine takes either size).
#include <windows.h>

#include <versionhelpers.h>

#include <cstddef>
#include <cwchar>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/toolkit/caught_faults.h"
#include "app/toolkit/description/scaling.h"
#include "app/toolkit/own_message_dialog.h"
#include "fault_injection.h"
#include "uMain/uMain.h"

namespace {

std::vector<std::string> reported;
int failedFonts = 0;

void RecordFault(const void*, const Exception& error) {
    reported.push_back(std::string(error.ClassName()) + ": " + error.Message());
}

// The calls of CreateFontW that still make their font before it fails.
int fontsBeforeFailure = 0;
decltype(&CreateFontW) realCreateFontW = nullptr;

HFONT WINAPI FailingCreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                                DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                                DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
    if (fontsBeforeFailure > 0 && realCreateFontW) {
        --fontsBeforeFailure;
        return realCreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                               outPrecision, clipPrecision, quality, pitchAndFamily, face);
    }
    ++failedFonts;
    return nullptr;
}

// CreateFontW fails while it lives, after making `madeFirst` fonts.
class FailingFonts {
public:
    explicit FailingFonts(int madeFirst) {
        fontsBeforeFailure = madeFirst;
        realCreateFontW = reinterpret_cast<decltype(&CreateFontW)>(failing_.Real());
    }
    bool Set() const { return failing_.Real() != nullptr; }

private:
    fault_injection::ScopedImport failing_{"gdi32.dll", "CreateFontW", reinterpret_cast<void*>(&FailingCreateFontW)};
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
// The font refused is the first control's, then the last one's, after every
// other control's new font was made.
class FontFaultWhileRunningTest : public testing::TestWithParam<bool> {};

TEST_P(FontFaultWhileRunningTest, IsReportedAndTheFormKeepsItsDensityAsAWhole) {
    auto form = std::make_unique<TForm1>();
    const int madeFirst = GetParam() ? static_cast<int>(form->Controls().size()) - 1 : 0;
    const HWND window = form->Handle();
    const HFONT label1Font = FontOf(form->Label1->Handle());
    ASSERT_NE(label1Font, nullptr);
    ASSERT_EQ(form->Label1->FontHandle(), label1Font);
    const int density = form->PixelsPerInch();
    const int other = density == 96 ? 144 : 96;
    const std::vector<ControlState> before = ControlStates(*form);

    reported.clear();
    failedFonts = 0;
    SetFaultReporter(&RecordFault);
    {
        FailingFonts failing(madeFirst);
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

INSTANTIATE_TEST_SUITE_P(FirstOrLastControl, FontFaultWhileRunningTest, testing::Bool());

// What the system under the fallback box answers: whether it is Vista or
// later, and which sizes of NONCLIENTMETRICSW it refuses.
struct SystemAnswers {
    const char* name;
    bool vistaOrLater;
    bool refusesVistaSize;
    bool refusesOlderSize;
};

constexpr UINT VistaSize = sizeof(NONCLIENTMETRICSW);
constexpr UINT OlderSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);

const SystemAnswers* answers = nullptr;
decltype(&SystemParametersInfoW) realSystemParametersInfoW = nullptr;
decltype(&VerifyVersionInfoW) realVerifyVersionInfoW = nullptr;

// Each size's answer carries a message font of its own, so the box's font
// tells which query it came from.
LOGFONTW MarkedMessageFont(const LOGFONTW& system, UINT size) {
    LOGFONTW font = system;
    font.lfHeight = size == VistaSize ? -21 : -17;
    std::wcscpy(font.lfFaceName, size == VistaSize ? L"Times New Roman" : L"Courier New");
    return font;
}

BOOL WINAPI AnsweringSystemParametersInfoW(UINT action, UINT size, PVOID data, UINT flags) {
    if (action != SPI_GETNONCLIENTMETRICS) return realSystemParametersInfoW(action, size, data, flags);
    if ((size == VistaSize && answers->refusesVistaSize) || (size == OlderSize && answers->refusesOlderSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!realSystemParametersInfoW(action, size, data, flags)) return FALSE;
    auto* metrics = static_cast<NONCLIENTMETRICSW*>(data);
    metrics->lfMessageFont = MarkedMessageFont(metrics->lfMessageFont, size);
    return TRUE;
}

// A system before Vista fails every question "at least 6.0?".
BOOL WINAPI AnsweringVerifyVersionInfoW(OSVERSIONINFOEXW* version, DWORD typeMask, DWORDLONG conditionMask) {
    if (!answers->vistaOrLater && (typeMask & VER_MAJORVERSION) && version->dwMajorVersion >= 6) {
        SetLastError(ERROR_OLD_WIN_VERSION);
        return FALSE;
    }
    return realVerifyVersionInfoW(version, typeMask, conditionMask);
}

// The system answers as `system` says while this lives.
class AnsweringSystem {
public:
    explicit AnsweringSystem(const SystemAnswers& system) {
        answers = &system;
        realSystemParametersInfoW = reinterpret_cast<decltype(realSystemParametersInfoW)>(parameters_.Real());
        realVerifyVersionInfoW = reinterpret_cast<decltype(realVerifyVersionInfoW)>(version_.Real());
    }
    ~AnsweringSystem() { answers = nullptr; }
    AnsweringSystem(const AnsweringSystem&) = delete;
    AnsweringSystem& operator=(const AnsweringSystem&) = delete;
    bool Set() const { return parameters_.Real() && version_.Real(); }

private:
    fault_injection::ScopedImport parameters_{"user32.dll", "SystemParametersInfoW",
                                              reinterpret_cast<void*>(&AnsweringSystemParametersInfoW)};
    fault_injection::ScopedImport version_{"kernel32.dll", "VerifyVersionInfoW",
                                           reinterpret_cast<void*>(&AnsweringVerifyVersionInfoW)};
};

// The fonts of the box's text and button, read while it is open; then the
// box is closed. A timer of this thread, dispatched by the box's own loop.
struct BoxFonts {
    int boxes = 0;
    LOGFONTW text{};
    HFONT textFont = nullptr;
    HFONT buttonFont = nullptr;
};
BoxFonts seen;

BOOL CALLBACK ReadAndCloseBox(HWND window, LPARAM) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (!IsWindowVisible(window) || std::wcscmp(name, L"#32770") != 0) return TRUE;
    ++seen.boxes;
    const HWND text = FindWindowExW(window, nullptr, L"Static", nullptr);
    seen.textFont = text ? reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)) : nullptr;
    seen.buttonFont = reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(window, IDOK), WM_GETFONT, 0, 0));
    if (seen.textFont) GetObjectW(seen.textFont, sizeof seen.text, &seen.text);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

void CALLBACK OnBoxTimer(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), &ReadAndCloseBox, 0); }

// The fallback box takes the system's message font, asked for with the
// structure that the system knows; where every size is refused, the default
// GUI font. Each row's expected font differs from the others', so taking the
// wrong answer fails.
TEST(FallbackBoxFontTest, IsTheMessageFontOfTheSizeTheSystemTakesElseTheDefaultGuiFont) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = VistaSize;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, VistaSize, &metrics, 0));
    LOGFONTW defaultGui{};
    ASSERT_TRUE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof defaultGui, &defaultGui));

    const SystemAnswers vista{"Vista or later", true, false, false};
    const SystemAnswers older{"before Vista: the larger size refused", false, true, false};
    const SystemAnswers refusing{"before Vista, refusing both sizes", false, true, true};
    const struct {
        const SystemAnswers& system;
        LOGFONTW font;
    } rows[] = {
        {vista, MarkedMessageFont(metrics.lfMessageFont, VistaSize)},
        {older, MarkedMessageFont(metrics.lfMessageFont, OlderSize)},
        {refusing, defaultGui},
    };
    ASSERT_STRNE(defaultGui.lfFaceName, rows[0].font.lfFaceName);
    ASSERT_STRNE(defaultGui.lfFaceName, rows[1].font.lfFaceName);

    for (const auto& row : rows) {
        SCOPED_TRACE(row.system.name);
        seen = BoxFonts{};
        {
            AnsweringSystem system(row.system);
            ASSERT_TRUE(system.Set()) << "SystemParametersInfoW or VerifyVersionInfoW is not imported by name";
            ASSERT_EQ(IsWindowsVistaOrGreater(), row.system.vistaOrLater) << "the version check is not answered";
            const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &OnBoxTimer);
            ASSERT_NE(timer, 0u);
            ShowOwnMessageDialog(nullptr, u"Accuracy", u"Ошибка ввода ДЕЙСТВИТЕЛЬНОГО значения", u"OK");
            KillTimer(nullptr, timer);
        }
        ASSERT_EQ(seen.boxes, 1);
        ASSERT_NE(seen.textFont, nullptr) << "the box's text has no font of its own";
        EXPECT_EQ(seen.buttonFont, seen.textFont) << "the button has the text's font";
        EXPECT_STREQ(seen.text.lfFaceName, row.font.lfFaceName);
        EXPECT_EQ(seen.text.lfHeight, row.font.lfHeight);
        EXPECT_EQ(seen.text.lfWeight, row.font.lfWeight);
        EXPECT_EQ(seen.text.lfCharSet, row.font.lfCharSet);
    }
}

}  // namespace
