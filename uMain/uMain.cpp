#include "uMain/uMain.h"

#include <string_view>

#include "app/plain_message.h"
#include "app/toolkit/wide_text.h"
#include "numtext/core/decimal_reader.h"
#include "uMain/core/form1_names.h"
#include "uMain/core/press.h"
#include "uMain/maker_address.h"
#include "weblink/web_link.h"

TForm1* Form1 = nullptr;

namespace {

constexpr std::u16string_view NotANumber = u"Ошибка. Допускаются только цифры и одна точка";
constexpr std::u16string_view TrueValueUnreadable = u"Ошибка ввода ДЕЙСТВИТЕЛЬНОГО значения";
constexpr std::u16string_view MeasuredValueUnreadable = u"Ошибка ввода ИЗМЕРЕННОГО значения";

// A typed comma becomes a point; a typed space is dropped. Nothing else.
void FilterKey(char16_t& key) {
    constexpr char16_t Dropped = 0;  // a key press handler's "no character"
    if (key == u',') key = u'.';
    if (key == u' ') key = Dropped;
}

// Every change of an input field: the whole text must read as a number.
void CheckNumber(const EditField& field) {
    Extended ignored = 0;
    if (ParseDecimalText(field.Text(), ignored) != 0) ShowPlainMessage(NotANumber);
}

}  // namespace

TForm1::TForm1() : Form(AsUtf16(FORM1_WINDOW_CLASS)) { Build(u"TFORM1", Form1Binding(*this)); }

void TForm1::Button1Click(Control&) {
    // A fault of the calculation leaves this handler before a field is set.
    const PressResult press = ReadAndComputeErrors(edReal->Text(), edGot->Text());
    switch (press.unreadable) {
    case UnreadableValue::TrueValue: ShowPlainMessage(TrueValueUnreadable); return;
    case UnreadableValue::MeasuredValue: ShowPlainMessage(MeasuredValueUnreadable); return;
    case UnreadableValue::None: break;
    }
    edR->SetValue(press.errors.relative);
    edAbs->SetValue(press.errors.absolute);
}

void TForm1::edRealKeyPress(Control&, char16_t& key) { FilterKey(key); }

void TForm1::edGotKeyPress(Control&, char16_t& key) { FilterKey(key); }

void TForm1::edRealChange(Control&) { CheckNumber(*edReal); }

void TForm1::edGotChange(Control&) { CheckNumber(*edGot); }

void TForm1::Label6Click(Control&) { OpenWebLink(MakerAddress); }
