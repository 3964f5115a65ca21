// A read-only numeric field that shows a value by the picture "00.0000".
//
// The text is its number: setting Value writes the picture text of the
// value (unless the text already reads as that value, so the text and its
// selection stay), and gaining or losing the focus writes the same number
// again with the decimal separator now in force. Beside the text the field
// keeps only the separator the text was written with, which it reads the
// text back by. Background: the description's colour in every state,
// read-only included. Keys never change the text; refused keys beep.
#pragma once

#include "app/core/extended.h"
#include "app/toolkit/edit_field.h"

class ResultField : public EditField {
public:
    // cppcheck-suppress duplInheritedMember ; each kind names itself, hiding its base's name on purpose
    static constexpr std::string_view Kind = "result";
    // The description gives the picture, which must be the result picture.
    ResultField(ControlHost& host, const ControlDescription& description, int id);

    // A NaN raises EInvalidOp and leaves the text as it is.
    void SetValue(Extended value);

protected:
    DWORD Alignment() const override { return ES_RIGHT; }
    void AfterCreate() override;
    void GainingFocus() override;
    void LostFocus() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void RewriteAfterFocusChange();
    bool RefusesKey(char16_t key) const;
    void Write(const std::u16string& text);

    char16_t textSeparator_ = u'.';  // the separator the shown text was written with
};
