/*
 * Keeps the shown text and the separator it was written with in step, because the number exists
 * only as that text. A new value or a focus change reads the text by the stored separator and
 * writes by the one now in FormatSettings. Typed characters and edit messages are filtered before
 * EditField gets them.
 */
#include "numtext/result_field.h"

#include "app/core/utf_text.h"
#include "numtext/core/picture_format.h"
#include "numtext/core/result_text.h"
#include "numtext/format_settings.h"

ResultField::ResultField(ControlHost& host, const ControlDescription& description, int id)
    : EditField(host, description, id) {
    if (description.picture != ResultPicture)
        RaiseDescriptionError(host.ResourceName(), description.line,
                              "\"" + description.name + "\" needs the picture " + Utf8FromUtf16(ResultPicture));
    if (!description.readOnly)
        RaiseDescriptionError(host.ResourceName(), description.line, "\"" + description.name + "\" must be read-only");
}

void ResultField::AfterCreate() {
    EditField::AfterCreate();
    Write(ResultTextOf(0, FormatSettings.DecimalSeparator));
}

void ResultField::Write(const std::u16string& text) {
    SetText(text);
    textSeparator_ = FormatSettings.DecimalSeparator;
}

void ResultField::SetValue(Extended value) {
    // Read by a point, "12,3457" would give 123457, so the old separator is passed too. When no
    // text comes back, textSeparator_ also stays, as the kept text still needs it.
    if (const auto text = TextForNewValue(Text(), textSeparator_, value, FormatSettings.DecimalSeparator)) Write(*text);
}

void ResultField::RewriteAfterFocusChange() {
    const std::u16string shown = Text();
    const std::u16string text = TextAfterFocusChange(shown, textSeparator_, FormatSettings.DecimalSeparator);
    // An unchanged text holds no separator of its own (INF, 1E20) or the
    // one in force already.
    if (text != shown) SetText(text);
    textSeparator_ = FormatSettings.DecimalSeparator;
}

void ResultField::GainingFocus() { RewriteAfterFocusChange(); }

void ResultField::LostFocus() { RewriteAfterFocusChange(); }

bool ResultField::RefusesKey(char16_t key) const {
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The leading :: is needed because this member hides the free function of the same name.
    return ::RefusesKey(Text(), start, end, key);
}

LRESULT ResultField::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        if (RefusesKey(static_cast<char16_t>(wParam))) {
            MessageBeep(0);
            return 0;
        }
        break;
    // Returning here keeps these from EditField, whatever is selected.
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR: return 0;  // read-only
    default: break;
    }
    return EditField::HandleMessage(message, wParam, lParam);
}
