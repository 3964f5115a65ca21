#include "app/toolkit/form.h"

#include <algorithm>

#include "app/core/box_texts.h"
#include "app/core/fp_environment.h"
#include "app/core/utf_text.h"
#include "app/toolkit/caught_faults.h"
#include "app/toolkit/description/scaling.h"
#include "app/toolkit/monitor_geometry.h"
#include "app/toolkit/pixel_density.h"
#include "app/toolkit/resource_ids.h"
#include "app/toolkit/resource_texts.h"
#include "app/toolkit/system_error.h"
#include "app/toolkit/wide_text.h"

namespace {

// Sizeable, with the system menu and the minimise and maximise boxes; no
// scroll bars, whatever the size.
constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExtendedStyle = 0;

std::string_view DescriptionText(const std::u16string& resourceName) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, AsWide(resourceName.c_str()), RT_RCDATA);
    if (!found) Raise(EResNotFound(Utf8FromUtf16(FillFormat(LoadText(IDS_RESOURCE_NOT_FOUND), {resourceName}))));
    const HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    return {data, data ? SizeofResource(module, found) : 0};
}

HICON LoadIconOfSize(const std::string& name, int widthMetric, int heightMetric) {
    const std::u16string wideName = Utf16FromUtf8(name);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), AsWide(wideName.c_str()), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

}  // namespace

Form::Form(std::u16string_view windowClass) : windowClass_(windowClass) {}

Form::~Form() {
    if (handle_) DestroyWindow(handle_);
    if (bigIcon_) DestroyIcon(bigIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
}

void Form::Build(std::u16string_view resourceName, const FormBinding& binding) {
    resourceName_ = Utf8FromUtf16(resourceName);
    description_ = ReadFormDescription(DescriptionText(std::u16string(resourceName)), resourceName_);
    const std::string formClass = Utf8FromUtf16(windowClass_);
    if (description_.windowClass != formClass)
        RaiseDescriptionError(resourceName_, 0, "it describes " + description_.windowClass + ", not " + formClass);
    background_ = Brush(description_.colour);
    highContrast_ = HighContrastOn();
    MakeControls(binding);
    MakeWindow();

    // Windows does not send a window a density change when it is created:
    // the form scales itself to the monitor it was created on.
    density_ = DensityOfWindow(handle_);
    clientWidth_ = ScaleValue(description_.clientWidth, density_, ReferenceDensity);
    clientHeight_ = ScaleValue(description_.clientHeight, density_, ReferenceDensity);
    fontHeight_ = ScaleValue(description_.font.height, density_, ReferenceDensity);
    SetClientSize(clientWidth_, clientHeight_);
    for (const auto& control : controls_) control->Create(density_);
    building_ = false;
}

void Form::MakeControls(const FormBinding& binding) {
    const std::string formClass = Utf8FromUtf16(windowClass_);
    const auto& fields = binding.Fields();
    std::vector<bool> described(fields.size(), false);
    for (ControlDescription control : description_.controls) {
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const FormBinding::FieldEntry& f) { return f.name == control.name; });
        if (field == fields.end())
            RaiseDescriptionError(resourceName_, control.line, formClass + " has no field \"" + control.name + "\"");
        if (field->kind != control.kind)
            RaiseDescriptionError(resourceName_, control.line,
                                  "\"" + control.name + "\" is a " + field->kind + ", not a " + control.kind);
        described[static_cast<std::size_t>(field - fields.begin())] = true;
        if (!control.font) control.font = description_.font;  // the form's font, as at creation
        if (!control.textName.empty()) {
            const FormBinding::TextEntry* text = binding.FindText(control.textName);
            if (!text)
                RaiseDescriptionError(resourceName_, control.line,
                                      formClass + " has no text \"" + control.textName + "\"");
            control.text = text->text;
        }

        std::unique_ptr<Control> made = field->make(*this, control, field->id);
        for (const EventBinding& event : control.events) {
            const FormBinding::HandlerEntry* handler = binding.FindHandler(event.handler);
            if (!handler)
                RaiseDescriptionError(resourceName_, event.line,
                                      formClass + " has no handler \"" + event.handler + "\"");
            bool bound = false;
            if (event.event == "click" && handler->notify) {
                bound = made->BindClick(handler->notify);
            } else if (event.event == "change" && handler->notify) {
                bound = made->BindChange(handler->notify);
            } else if (event.event == "keypress" && handler->keyPress) {
                bound = made->BindKeyPress(handler->keyPress);
            }
            if (!bound)
                RaiseDescriptionError(
                    resourceName_, event.line,
                    "\"" + event.handler + "\" cannot handle " + event.event + " of a " + control.kind);
        }
        controls_.push_back(std::move(made));
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!described[i]) RaiseDescriptionError(resourceName_, 0, "no control \"" + fields[i].name + "\"");

    // The tab order; equal numbers keep the order of the description.
    for (const auto& control : controls_)
        if (control->TabOrder()) tabOrder_.push_back(control.get());
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const Control* a, const Control* b) { return *a->TabOrder() < *b->TabOrder(); });
}

void Form::MakeWindow() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!description_.icon.empty()) {
        bigIcon_ = LoadIconOfSize(description_.icon, SM_CXICON, SM_CYICON);
        smallIcon_ = LoadIconOfSize(description_.icon, SM_CXSMICON, SM_CYSMICON);
    }
    RegisterOwnClass({.name = AsWide(windowClass_.c_str()),
                      .style = CS_DBLCLKS,
                      .icon = bigIcon_,
                      .smallIcon = smallIcon_,
                      .cursor = LoadCursorW(nullptr, IDC_ARROW)},
                     Utf8FromUtf16(windowClass_));

    RECT frame{0, 0, description_.clientWidth, description_.clientHeight};
    AdjustWindowRectEx(&frame, FormStyle, FALSE, FormExtendedStyle);
    {
        GuardedWindowCreation guard;
        // The procedure keeps the handle (handle_) from the first message on.
        static_cast<void>(CreateWindowExW(FormExtendedStyle, AsWide(windowClass_.c_str()),
                                          AsWide(description_.caption.c_str()), FormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                          frame.right - frame.left, frame.bottom - frame.top, ownerOfNewForms_, nullptr,
                                          instance, static_cast<OwnWindow*>(this)));
    }
    if (!handle_) RaiseLastOSError(IDS_WINDOW_NOT_CREATED, Utf8FromUtf16(windowClass_));
    if (bigIcon_) SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    if (smallIcon_) SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

void Form::SetClientSize(int width, int height) {
    // The frame is whatever the window has now, at whatever density.
    RECT window, client;
    GetWindowRect(handle_, &window);
    GetClientRect(handle_, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(handle_, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::CentreOnMonitor() {
    RECT bounds;
    GetWindowRect(handle_, &bounds);
    POINT corner = CentreIn(WorkAreaNear(handle_), bounds.right - bounds.left, bounds.bottom - bounds.top);
    corner.x = std::max<LONG>(corner.x, GetSystemMetrics(SM_XVIRTUALSCREEN));
    corner.y = std::max<LONG>(corner.y, GetSystemMetrics(SM_YVIRTUALSCREEN));
    SetWindowPos(handle_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ShowFirst(int showCommand) {
    if (!shown_ && description_.centreOnScreen) CentreOnMonitor();
    shown_ = true;
    ShowWindow(handle_, showCommand);
}

void Form::Close() { SendMessageW(handle_, WM_CLOSE, 0, 0); }

void Form::HandleDpiChange(int newDensity, const RECT& proposed) {
    newDensity = AtLeastLowestDensity(newDensity);
    if (newDensity != density_) {
        // Every font first: a control that cannot have its font leaves the
        // whole form at its old density, so the next change still scales
        // every control from the density it is at.
        std::vector<HFONT> fonts;
        fonts.reserve(controls_.size());
        for (const auto& control : controls_) {
            const HFONT font = control->MakeFontFor(newDensity, density_);
            if (!font) {
                for (const HFONT made : fonts) DeleteObject(made);
                control->RaiseFontNotCreated();
            }
            fonts.push_back(font);
        }
        clientWidth_ = ScaleValue(clientWidth_, newDensity, density_);
        clientHeight_ = ScaleValue(clientHeight_, newDensity, density_);
        fontHeight_ = ScaleValue(fontHeight_, newDensity, density_);
        for (std::size_t i = 0; i < controls_.size(); ++i) controls_[i]->ChangeDensity(newDensity, density_, fonts[i]);
        density_ = newDensity;
    }
    SetWindowPos(handle_, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
                 proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(handle_, &client);
    clientWidth_ = client.right;
    clientHeight_ = client.bottom;
    // The controls were moved without repainting; draw everything anew.
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

bool Form::NoteFocus(Control& control) {
    const bool entered = focused_ != &control;
    focused_ = &control;
    return entered;
}

void Form::RestoreFocus() {
    Control* target = focused_ ? focused_ : (tabOrder_.empty() ? nullptr : tabOrder_.front());
    if (target && target->Handle()) SetFocus(target->Handle());
}

void Form::MoveFocus(int step) {
    if (tabOrder_.empty()) return;
    const auto count = static_cast<int>(tabOrder_.size());
    const auto current = std::find(tabOrder_.begin(), tabOrder_.end(), focused_);
    int index = current == tabOrder_.end() ? (step > 0 ? -1 : 0) : static_cast<int>(current - tabOrder_.begin());
    index = ((index + step) % count + count) % count;
    SetFocus(tabOrder_[static_cast<std::size_t>(index)]->Handle());
}

// cppcheck-suppress constParameter ; HWND is a handle, not a pointer to data of ours
Control* Form::ControlOf(HWND window) const {
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [&](const auto& control) { return control->Handle() == window; });
    return found == controls_.end() ? nullptr : found->get();
}

bool Form::PreTranslateMessage(const MSG& message) {
    if (message.message != WM_KEYDOWN || !handle_) return false;
    if (message.hwnd != handle_ && !IsChild(handle_, message.hwnd)) return false;
    if (GetKeyState(VK_MENU) < 0) return false;
    Control* control = ControlOf(message.hwnd);
    const bool onButton = control && control->IsPushButton();
    switch (message.wParam) {
    case VK_TAB:
        if (GetKeyState(VK_CONTROL) < 0) return false;
        MoveFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return true;
    case VK_LEFT:
    case VK_UP:
        if (!onButton) return false;
        MoveFocus(-1);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        if (!onButton) return false;
        MoveFocus(1);
        return true;
    case VK_RETURN:
        if (!onButton) return false;
        control->Click();
        return true;
    default: return false;
    }
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Creating the window raises no events.
        if (!building_ && lParam)
            if (Control* control = ControlOf(reinterpret_cast<HWND>(lParam))) control->Notified(HIWORD(wParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        auto* const systemBrush = reinterpret_cast<HBRUSH>(DefWindowProcW(handle_, message, wParam, lParam));
        Control* control = ControlOf(reinterpret_cast<HWND>(lParam));
        return reinterpret_cast<LRESULT>(control ? control->Colours(reinterpret_cast<HDC>(wParam), systemBrush)
                                                 : systemBrush);
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (Control* control = ControlOf(item.hwndItem)) control->DrawItem(item);
        return TRUE;
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background_.Handle());
        return 1;
    }
    case WM_ACTIVATE:
        // Not DefWindowProc, which would give the focus to the form itself.
        if (LOWORD(wParam) != WA_INACTIVE) {
            active_ = this;
            if (!HIWORD(wParam)) RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS: RestoreFocus(); return 0;
    case WM_DPICHANGED: HandleDpiChange(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETHIGHCONTRAST) FollowColourScheme();
        return DefWindowProcW(handle_, message, wParam, lParam);
    case WM_SYSCOLORCHANGE: FollowColourScheme(); return 0;
    case WM_CLOSE:
        // The close action is to hide; what follows is the owner's business.
        ShowWindow(handle_, SW_HIDE);
        if (OnClose) OnClose();
        return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        if (wParam && OnSessionEnd) OnSessionEnd();
        return 0;
    default: return DefWindowProcW(handle_, message, wParam, lParam);
    }
}

void Form::FollowColourScheme() {
    highContrast_ = HighContrastOn();
    // The brushes anew, once per change: Windows keeps a system colour's
    // brush and changes its colour, Wine makes a new brush and leaves the
    // old one as it was. A fixed background stays as described.
    background_ = Brush(description_.colour);
    for (const auto& control : controls_) control->FollowColourScheme();
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Form::Detached() {
    if (active_ == this) active_ = nullptr;
}
