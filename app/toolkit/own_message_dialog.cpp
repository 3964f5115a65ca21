/*
 * Builds and runs a modal dialog from an empty template. ShowOwnMessageDialog passes a DialogState
 * to the dialog procedure, which on WM_INITDIALOG stores its address and lets LayOut measure the
 * text, create the two controls and size the window around them. The font made there stays in the
 * state until WM_DESTROY deletes it. MessageFont and NonClientMetricsSize supply that font on old
 * and new systems alike.
 */
#include "app/toolkit/own_message_dialog.h"

#include <versionhelpers.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/core/fp_environment.h"
#include "app/toolkit/caught_faults.h"
#include "app/toolkit/wide_text.h"

namespace {

// Holds references, so the strings must outlive the dialog; they do, because the call that runs it
// is modal.
struct DialogState {
    const std::u16string& title;
    const std::u16string& text;
    const std::u16string& okCaption;
    HFONT font = nullptr;  // owned while the dialog lives
};

// Used for the template and again for the frame calculation in LayOut. The two must agree, or the
// client area comes out in the wrong size.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// A template with no controls; they are made when the text has been measured.
struct alignas(4) EmptyTemplate {
    DLGTEMPLATE header;
    // Read by the system, which finds them behind the header: all three 0.
    WORD menu;         // cppcheck-suppress unusedStructMember
    WORD windowClass;  // cppcheck-suppress unusedStructMember
    WORD title;        // cppcheck-suppress unusedStructMember
};

HWND CreateChild(HWND dialog, const wchar_t* windowClass, const std::u16string& text, DWORD style, int id,
                 const RECT& r, HFONT font) {
    HWND child;
    {
        // The guard covers the creation alone: its block ends before WM_SETFONT is sent.
        GuardedWindowCreation guard;
        child = CreateWindowExW(0, windowClass, AsWide(text.c_str()), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    }
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// Measuring comes first, as every position depends on the text and the font. It runs within
// WM_INITDIALOG, before the dialog is shown, so the user does not see the window change its size.
void LayOut(HWND dialog, DialogState& state) {
    SetWindowTextW(dialog, AsWide(state.title.c_str()));
    const LOGFONTW messageFont = MessageFont(NonClientMetricsSize(IsWindowsVistaOrGreater()));
    state.font = CreateFontIndirectW(&messageFont);

    // The text wraps at half the screen's width.
    HDC dc = GetDC(dialog);
    const HGDIOBJ previous = SelectObject(dc, state.font);
    TEXTMETRICW font{};
    GetTextMetricsW(dc, &font);
    RECT text{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    // DT_CALCRECT draws nothing; it puts the measured size into the rectangle. The flags have to
    // match what the static control does with the text, hence DT_NOPREFIX here and SS_NOPREFIX
    // there.
    DrawTextW(dc, AsWide(state.text.c_str()), static_cast<int>(state.text.size()), &text,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SIZE ok{};
    GetTextExtentPoint32W(dc, AsWide(state.okCaption.c_str()), static_cast<int>(state.okCaption.size()), &ok);
    // The font must leave the device context before that is released: a font still selected could
    // not be deleted later.
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);

    const int margin = font.tmHeight;
    // At least twelve average characters wide, more for a long caption. With a height of 16, an
    // average of 6 and a caption of 20, it is max(72, 20 + 32) = 72.
    const int buttonWidth = std::max<int>(font.tmAveCharWidth * 12, ok.cx + 2 * font.tmHeight);
    const int buttonHeight = font.tmHeight + 10;
    const int clientWidth = std::max<int>(text.right, buttonWidth) + 2 * margin;
    // Three margins: above the text, between text and button, and below the button. With a margin
    // of 16, a text 32 high and a button 26 high, that is 48 + 32 + 26 = 106; the button starts at
    // 64 and ends at 90, 16 above the edge.
    const int clientHeight = 3 * margin + text.bottom + buttonHeight;

    // The text as it is: an "&" in it is no access key.
    CreateChild(dialog, L"STATIC", state.text, SS_LEFT | SS_NOPREFIX, -1,
                RECT{margin, margin, margin + text.right, margin + text.bottom}, state.font);
    const int buttonLeft = (clientWidth - buttonWidth) / 2;
    const int buttonTop = 2 * margin + text.bottom;
    HWND button =
        CreateChild(dialog, L"BUTTON", state.okCaption, WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                    RECT{buttonLeft, buttonTop, buttonLeft + buttonWidth, buttonTop + buttonHeight}, state.font);

    // The sizes so far are those of the client area; this adds the caption and borders before the
    // window is centred.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, DialogStyle, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetFocus(button);
}

INT_PTR CALLBACK OwnDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return CatchFaults(dialog, INT_PTR{FALSE}, [&]() -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG:
            // Stored before LayOut runs, so that WM_DESTROY can find the state and the font in it.
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            LayOut(dialog, *reinterpret_cast<DialogState*>(lParam));
            return FALSE;  // the focus is set
        case WM_COMMAND:
            // The button is the default (Enter) and the dialog maps Escape
            // and the close box to IDCANCEL.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                // Both ways of closing end with the same result, as the message offers no choice.
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            return FALSE;
        case WM_DESTROY:
            // The pointer is still null if the dialog is destroyed before WM_INITDIALOG has stored
            // it.
            if (auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER)); state) {
                DeleteObject(state->font);
                state->font = nullptr;
            }
            return FALSE;
        default: return FALSE;
        }
    });
}

}  // namespace

UINT NonClientMetricsSize(bool vistaOrLater) {
    // The offset of the last field is the size of all that comes before it.
    return vistaOrLater ? sizeof(NONCLIENTMETRICSW) : offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
}

LOGFONTW MessageFont(UINT structureSize) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = structureSize;
    // The size goes in twice, in cbSize and as the parameter, and both must be the same.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, structureSize, &metrics, 0)) return metrics.lfMessageFont;
    LOGFONTW fallback{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof fallback, &fallback);
    return fallback;
}

void ShowOwnMessageDialog(HWND owner, const std::u16string& title, const std::u16string& text,
                          const std::u16string& okCaption) {
    DialogState state{title, text, okCaption};
    EmptyTemplate dialogTemplate{};
    dialogTemplate.header.style = DialogStyle;
    dialogTemplate.header.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    GuardedSystemCall guard;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.header, owner, OwnDialogProcedure,
                            reinterpret_cast<LPARAM>(&state));
}
