#include "numtext/result_field.h"

#include "app/ui/form.h"
#include "numtext/picture_format.h"
#include "numtext/result_text.h"

ResultField::ResultField(Form& form, const ControlDescription& description, int id)
    : EditField(form, description, id) {
    if (description.picture != ResultPicture)
        RaiseDescriptionError(form.ResourceName(), description.line,
                              "\"" + description.name + "\" needs the picture 00.0000");
    if (!description.readOnly)
        RaiseDescriptionError(form.ResourceName(), description.line,
                              "\"" + description.name + "\" must be read-only");
}

void ResultField::AfterCreate() {
    EditField::AfterCreate();
    SetText(ResultTextOf(0));
}

void ResultField::SetValue(Extended value) {
    if (const auto text = TextForNewValue(Text(), value)) SetText(*text);
}

void ResultField::RewriteAfterFocusChange() {
    const std::u16string shown = Text();
    const std::u16string text = TextAfterFocusChange(shown);
    if (text != shown) SetText(text);
}

void ResultField::GainingFocus() { RewriteAfterFocusChange(); }

void ResultField::LostFocus() { RewriteAfterFocusChange(); }

bool ResultField::RefusesKey(char16_t key) const {
    if (key == u'\r') return true;
    if (key < u' ' || key == 0x7F) return false;  // control characters: copy and the like
    const bool digit = key >= u'0' && key <= u'9';
    const bool sign = key == u'+' || key == u'-';
    const bool parenthesis = key == u'(' || key == u')';
    if (!digit && !sign && !parenthesis) return true;  // the decimal separator included

    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::u16string text = Text();
    if (sign) {
        // Only at the start of a text without a sign, or over a selection
        // that starts at the first character.
        const bool hasSign = text.find_first_of(u"+-") != std::u16string::npos;
        return !(start == 0 && (!hasSign || end > start));
    }
    const bool leadingSign = !text.empty() && (text[0] == u'-' || text[0] == u'+');
    return leadingSign && start == 0 && end == 0;
}

LRESULT ResultField::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        if (RefusesKey(static_cast<char16_t>(wParam))) {
            MessageBeep(0);
            return 0;
        }
        break;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
        return 0;  // read-only
    default:
        break;
    }
    return EditField::HandleMessage(message, wParam, lParam);
}
