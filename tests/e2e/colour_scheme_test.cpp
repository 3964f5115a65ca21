// The window under the user's colour scheme, in this process.
//
// What Wine allows: the system colours are real (SetSysColors sets them for
// the whole session; they are put back at the end), but Wine keeps high
// contrast off and refuses SPI_SETHIGHCONTRAST (ERROR_INVALID_SPI_VALUE),
// in this process as in any other. So the switch is the system's answer to
// SPI_GETHIGHCONTRAST, given through this program's own import table
// (fault_injection.h), and announced as Windows announces it, with
// WM_SETTINGCHANGE for SPI_SETHIGHCONTRAST.
//
// With ACCURACY_SCREENSHOTS naming a folder, the window is also saved there
// as window-normal.bmp and window-high-contrast.bmp, for the docs.
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fault_injection.h"
#include "uMain/uMain.h"
#include "window_driver.h"

namespace {

using e2e::ClientPicture;
using e2e::SessionColours;

bool highContrastAnswer = false;
decltype(&SystemParametersInfoW) realSystemParametersInfoW = nullptr;

BOOL WINAPI SchemeSystemParametersInfoW(UINT action, UINT size, PVOID data, UINT flags) {
    if (!realSystemParametersInfoW(action, size, data, flags)) return FALSE;
    if (action == SPI_GETHIGHCONTRAST) {
        auto* scheme = static_cast<HIGHCONTRASTW*>(data);
        scheme->dwFlags = highContrastAnswer ? scheme->dwFlags | HCF_HIGHCONTRASTON
                                             : scheme->dwFlags & ~static_cast<DWORD>(HCF_HIGHCONTRASTON);
    }
    return TRUE;
}

// The answer about high contrast is this test's while it lives.
class SchemeAnswer {
public:
    SchemeAnswer() {
        realSystemParametersInfoW = reinterpret_cast<decltype(realSystemParametersInfoW)>(parameters_.Real());
    }
    ~SchemeAnswer() { highContrastAnswer = false; }
    SchemeAnswer(const SchemeAnswer&) = delete;
    SchemeAnswer& operator=(const SchemeAnswer&) = delete;
    bool Set() const { return parameters_.Real() != nullptr; }

private:
    fault_injection::ScopedImport parameters_{"user32.dll", "SystemParametersInfoW",
                                              reinterpret_cast<void*>(&SchemeSystemParametersInfoW)};
};

constexpr COLORREF Green = RGB(0, 128, 0);  // the button's caption, as described
constexpr COLORREF Blue = RGB(0, 0, 255);   // the link's
// The colours of Windows' "High Contrast Black" that the window uses.
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);  // COLOR_HOTLIGHT

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Paints what the window has left invalid, and nothing else: a change that
// forgot to invalidate shows the old colours.
void PaintPending(HWND window) {
    PumpMessages();
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The text colour the form gives the link for its next paint.
COLORREF LinkTextColour(const TForm1& form) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(form.Label6->Handle()));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}

// The whole window as it is on the screen, as a 24-bit BMP.
void SaveWindow(HWND window, const std::string& path) {
    const ClientPicture picture = ClientPicture::OfWholeWindow(window);
    const int width = picture.Width(), height = picture.Height();
    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // bottom-up, as a BMP file stores it
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = imageBytes;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + imageBytes;
    std::string rows(imageBytes, '\0');
    for (int y = 0; y < height; ++y) {
        char* row = &rows[static_cast<std::size_t>(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            const COLORREF c = picture.At(x, y);
            row[3 * x] = static_cast<char>(GetBValue(c));
            row[3 * x + 1] = static_cast<char>(GetGValue(c));
            row[3 * x + 2] = static_cast<char>(GetRValue(c));
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
}

void SaveIfAsked(HWND window, const char* name) {
    const char* folder = std::getenv("ACCURACY_SCREENSHOTS");
    if (folder && *folder) SaveWindow(window, std::string(folder) + "\\" + name);
}

// High contrast switched on and off while the window runs: the button's
// caption and the link take the scheme's colours and give them back, each
// time on the announcement alone; the other colours follow the scheme.
TEST(ColourSchemeTest, HighContrastTakesTheSchemesColoursAndGivesThemBackWhileTheWindowRuns) {
    // SetSysColors repaints every window of the session; on a real Windows
    // (the test kit) the user's colours are left alone.
    if (!e2e::RunsOnWine())
        GTEST_SKIP() << "it sets the session's system colours for a moment, which the test kit does not do on a "
                        "real Windows; high contrast is read and reported instead";
    SchemeAnswer answer;
    ASSERT_TRUE(answer.Set()) << "SystemParametersInfoW is not imported by name";
    auto form = std::make_unique<TForm1>();
    const HWND window = form->Handle();
    ShowWindow(window, SW_SHOWNORMAL);
    form->edReal->SetText(u"4");
    form->edGot->SetText(u"5");
    form->Button1Click(*form->Button1);
    PaintPending(window);
    EXPECT_TRUE(ClientPicture(form->Button1->Handle()).Has(Green));
    EXPECT_TRUE(ClientPicture(form->Label6->Handle()).Has(Blue));
    EXPECT_EQ(LinkTextColour(*form), Blue);
    // A corner of the form that no control covers: its face.
    const COLORREF face = ClientPicture(window).At(2, 2);
    EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE));
    SaveIfAsked(window, "window-normal.bmp");

    {
        SessionColours scheme({{COLOR_BTNFACE, Black},
                               {COLOR_BTNTEXT, White},
                               {COLOR_WINDOWTEXT, White},
                               {COLOR_WINDOW, Black},
                               {COLOR_INFOBK, Black},
                               {COLOR_HOTLIGHT, Yellow}});
        ASSERT_TRUE(scheme.Set());
        highContrastAnswer = true;
        SendMessageW(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        PaintPending(window);
        const ClientPicture button(form->Button1->Handle());
        EXPECT_TRUE(button.Has(White)) << "the caption in the scheme's button text";
        EXPECT_TRUE(button.Has(Black)) << "on the scheme's face, not a theme's";
        EXPECT_FALSE(button.Has(Green));
        const ClientPicture link(form->Label6->Handle());
        EXPECT_TRUE(link.Has(Yellow)) << "the link in the scheme's link colour";
        EXPECT_FALSE(link.Has(Blue));
        EXPECT_TRUE(link.Has(Black)) << "on the scheme's face";
        EXPECT_EQ(ClientPicture(window).At(2, 2), Black) << "the form's face in the scheme's colour";
        EXPECT_EQ(LinkTextColour(*form), Yellow);
        EXPECT_TRUE(ClientPicture(form->Label1->Handle()).Has(White)) << "a caption in the scheme's text";
        SaveIfAsked(window, "window-high-contrast.bmp");

        // Off again, learnt from a change of the system colours alone.
        highContrastAnswer = false;
        SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
        PaintPending(window);
        EXPECT_TRUE(ClientPicture(form->Button1->Handle()).Has(Green));
        EXPECT_TRUE(ClientPicture(form->Label6->Handle()).Has(Blue));
        EXPECT_EQ(LinkTextColour(*form), Blue);
    }
    // The session's colours are back: the window as at the start.
    SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
    PaintPending(window);
    EXPECT_TRUE(ClientPicture(form->Button1->Handle()).Has(Green));
    EXPECT_FALSE(ClientPicture(form->Label6->Handle()).Has(Black));
    EXPECT_EQ(ClientPicture(window).At(2, 2), face);
    EXPECT_EQ(form->edR->Text(), u"25.0000") << "the results stay";
}

}  // namespace
