// What a screen reader hears: each control's accessible object, asked for
// from this process as assistive technology asks for it (oleacc), and its
// name, role, state and value.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

#include "e2e_support.h"

namespace e2e {
namespace {

struct ReleaseCom {
    void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, ReleaseCom>;

// What the accessible object of a window's client area says of itself.
struct Heard {
    HRESULT found = E_FAIL;
    std::optional<std::wstring> name;  // none: the object has no name
    LONG role = 0;
    LONG state = 0;
    std::optional<std::wstring> value;  // none: the object has no value
};

std::string ShowText(const std::optional<std::wstring>& text) { return text ? Show(*text) : "none"; }

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// The text of an answer; none when the call gave no text (S_FALSE).
std::optional<std::wstring> Take(HRESULT hr, BSTR text) {
    std::optional<std::wstring> taken;
    if (hr == S_OK && text) taken.emplace(text, SysStringLen(text));
    SysFreeString(text);
    return taken;
}

Heard Hear(const AccessiblePtr& object) {
    Heard heard;
    heard.found = S_OK;
    BSTR text = nullptr;
    HRESULT hr = object->get_accName(Self(), &text);
    EXPECT_TRUE(SUCCEEDED(hr)) << "get_accName: " << std::hex << hr;
    heard.name = Take(hr, text);
    VARIANT answer;
    VariantInit(&answer);
    hr = object->get_accRole(Self(), &answer);
    EXPECT_TRUE(SUCCEEDED(hr) && answer.vt == VT_I4) << "get_accRole: " << std::hex << hr << " vt " << answer.vt;
    if (answer.vt == VT_I4) heard.role = answer.lVal;
    VariantClear(&answer);
    hr = object->get_accState(Self(), &answer);
    EXPECT_TRUE(SUCCEEDED(hr) && answer.vt == VT_I4) << "get_accState: " << std::hex << hr << " vt " << answer.vt;
    if (answer.vt == VT_I4) heard.state = answer.lVal;
    VariantClear(&answer);
    text = nullptr;
    hr = object->get_accValue(Self(), &text);
    heard.value = Take(hr, text);
    return heard;
}

Heard HearWindow(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT hr =
        AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object));
    if (FAILED(hr) || !object) {
        Heard nothing;
        nothing.found = FAILED(hr) ? hr : E_POINTER;
        return nothing;
    }
    return Hear(AccessiblePtr(object));
}

// The role the system gives a push button of this process's own: Windows
// says ROLE_SYSTEM_PUSHBUTTON, Wine's proxy knows no role for buttons.
LONG SystemPushButtonRole() {
    HWND button = CreateWindowExW(0, L"BUTTON", L"OK", WS_POPUP | BS_PUSHBUTTON, 0, 0, 80, 24, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!button) return 0;
    LONG role = 0;
    IAccessible* object = nullptr;
    if (SUCCEEDED(CreateStdAccessibleObject(button, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object))))
        role = Hear(AccessiblePtr(object)).role;
    DestroyWindow(button);
    return role;
}

class AccessibilityTest : public CalculatorTest {
protected:
    void SetUp() override {
        comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        ASSERT_TRUE(comInitialized_);
        CalculatorTest::SetUp();
    }
    void TearDown() override {
        if (comInitialized_) CoUninitialize();
    }

    Heard HearControl(int id) {
        Heard heard = HearWindow(app_->Control(id));
        EXPECT_TRUE(SUCCEEDED(heard.found)) << "AccessibleObjectFromWindow: " << std::hex << heard.found;
        return heard;
    }

private:
    bool comInitialized_ = false;
};

struct NamedField {
    int id;
    const wchar_t* caption;
};

// The system names an edit control by the caption created just before it.
TEST_F(AccessibilityTest, EachFieldIsNamedByItsCaption) {
    const NamedField fields[] = {
        {form1_id::edReal, L"ДЕЙСТВИТЕЛЬНОЕ ЗНАЧЕНИЕ"},
        {form1_id::edGot, L"ИЗМЕРЕННОЕ ЗНАЧЕНИЕ"},
        {form1_id::edR, L"ОТНОСИТЕЛЬНАЯ ПОГРЕШНОСТЬ"},
        {form1_id::edAbs, L"АБСОЛЮТНАЯ ПОГРЕШНОСТЬ"},
    };
    for (const NamedField& field : fields) {
        SCOPED_TRACE(ControlName(field.id));
        const Heard heard = HearControl(field.id);
        EXPECT_EQ(heard.name, std::optional<std::wstring>(field.caption)) << ShowText(heard.name);
        EXPECT_EQ(heard.role, ROLE_SYSTEM_TEXT);
    }
}

TEST_F(AccessibilityTest, TheButtonIsNamedByItsCaptionAndPresentedAsTheSystemsPushButton) {
    const Heard heard = HearControl(form1_id::Button1);
    EXPECT_EQ(heard.name, std::optional<std::wstring>(L"ВЫЧИСЛИТЬ")) << ShowText(heard.name);
    const LONG pushButton = SystemPushButtonRole();
    ASSERT_NE(pushButton, 0) << "no role for a push button of this process";
    EXPECT_EQ(heard.role, pushButton);
}

TEST_F(AccessibilityTest, OnlyTheResultFieldsAreReadOnlyAndEachFieldsValueIsItsText) {
    EXPECT_TRUE(Fill(form1_id::edReal, L"4").empty());
    EXPECT_TRUE(Fill(form1_id::edGot, L"5").empty());
    ASSERT_TRUE(NoBox(PressButton()));
    const struct {
        int id;
        bool readOnly;
        const wchar_t* value;
    } fields[] = {
        {form1_id::edReal, false, L"4"},
        {form1_id::edGot, false, L"5"},
        {form1_id::edR, true, L"25.0000"},
        {form1_id::edAbs, true, L"01.0000"},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(ControlName(field.id));
        const Heard heard = HearControl(field.id);
        EXPECT_EQ((heard.state & STATE_SYSTEM_READONLY) != 0, field.readOnly) << std::hex << "state " << heard.state;
        EXPECT_EQ(heard.value, std::optional<std::wstring>(field.value)) << ShowText(heard.value);
    }
}

// The link is named by its address. (Its role is the system's: Wine's
// annotation service, which could make it a link, is a stub, and answering
// WM_GETOBJECT with an object of our own crossed processes with threads
// that qemu's emulation crashed on now and then.)
TEST_F(AccessibilityTest, TheMakersAddressIsNamedByTheAddress) {
    const std::wstring address = app_->Text(form1_id::Label6);
    ASSERT_EQ(address.rfind(L"https://", 0), 0u) << Show(address);
    const Heard heard = HearControl(form1_id::Label6);
    EXPECT_EQ(heard.name, std::optional<std::wstring>(address)) << ShowText(heard.name);
}

}  // namespace
}  // namespace e2e
