#include "app/application.h"

#include <ole2.h>

#include <algorithm>

#include "app/application_title.h"
#include "app/core/fp_environment.h"
#include "app/locale_formats.h"
#include "app/toolkit/caught_faults.h"
#include "app/toolkit/modal_scope.h"
#include "app/toolkit/resource_ids.h"
#include "app/toolkit/session_end.h"
#include "app/toolkit/system_error.h"

#ifdef ACCURACY_COVERAGE
extern "C" void __gcov_dump();  // gcc's run-time of a --coverage build: writes the counts now
#endif

namespace {

constexpr wchar_t ApplicationWindowClass[] = L"RelativeErrorApplication";

// The show state that the launcher asked for: 3 opens maximised, 7
// minimised; anything else normal.
int MainFormShowCommand() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int asked = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
    if (asked == SW_SHOWMAXIMIZED) return SW_SHOWMAXIMIZED;
    if (asked == SW_SHOWMINNOACTIVE) return SW_SHOWMINNOACTIVE;
    return SW_SHOWNORMAL;
}

}  // namespace

HWND ApplicationWindow() { return Application::hiddenWindow_; }

HWND BoxOwner(HWND preferred) {
    if (preferred) return preferred;
    if (HWND active = GetActiveWindow()) return active;
    if (HWND application = ApplicationWindow()) return GetLastActivePopup(application);
    return nullptr;
}

Application::OleSession::OleSession() : initialized(SUCCEEDED(OleInitialize(nullptr))) {}
Application::OleSession::~OleSession() { End(); }
void Application::OleSession::End() {
    if (initialized) OleUninitialize();
    initialized = false;
}

Application::Application() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    icon_ = LoadIconW(instance, L"MAINICON");
    ApplicationTitle();

    RegisterOwnClass({.name = ApplicationWindowClass, .icon = icon_}, "RelativeErrorApplication");
    // Never shown; a tool window so that it could never get a taskbar button.
    // It sits in the middle of the primary screen with no size.
    {
        GuardedWindowCreation guard;
        handle_ = CreateWindowExW(WS_EX_TOOLWINDOW, ApplicationWindowClass, L"", WS_POPUP,
                                  GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                  nullptr, instance, static_cast<OwnWindow*>(this));
    }
    if (!handle_) RaiseLastOSError(IDS_WINDOW_NOT_CREATED, "RelativeErrorApplication");
    hiddenWindow_ = handle_;
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    Form::SetOwnerOfNewForms(handle_);
}

Application::~Application() { ShutDown(); }

void Application::ShutDown() {
    // The reverse of start-up: the forms; COM as Initialize took it, after
    // the constructor; then what the constructor made, its hidden window,
    // then OLE, which its first member started.
    DestroyForms();
    if (comInitialized_) CoUninitialize();
    comInitialized_ = false;
    Form::SetOwnerOfNewForms(nullptr);
    if (handle_) DestroyWindow(handle_);
    handle_ = nullptr;
    ole_.End();
}

void Application::Initialize() {
    if (comInitialized_) return;
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void Application::SetMainFormOnTaskbar(bool onTaskbar) { Form::SetOwnerOfNewForms(onTaskbar ? nullptr : handle_); }

void Application::AddForm(std::unique_ptr<Form> form) {
    if (!mainForm_) {
        mainForm_ = form.get();
        mainForm_->OnClose = [this] { Terminate(); };
        mainForm_->OnSessionEnd = [this] { EndSessionNow(); };
    }
    forms_.push_back(std::move(form));
}

void Application::Run() {
    if (mainForm_) mainForm_->ShowFirst(MainFormShowCommand());
    MSG message;
    while (!terminated_) HandleOneMessage(message);
}

void Application::HandleOneMessage(MSG& message) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        terminated_ = true;
        return;
    }
    // Input held while a box was open comes back already translated.
    const bool replayed = ModalScope::TakeReplay(message);
    CatchFaults(this, 0, [&] {
        if (std::any_of(forms_.begin(), forms_.end(),
                        [&](const auto& form) { return form->PreTranslateMessage(message); }))
            return 0;
        if (!replayed) TranslateMessage(&message);
        DispatchMessageW(&message);
        return 0;
    });
}

void Application::Terminate() { PostQuitMessage(0); }

void Application::Detached() { hiddenWindow_ = nullptr; }

void Application::DestroyForms() {
    mainForm_ = nullptr;
    while (!forms_.empty()) forms_.pop_back();
}

void Application::EndSessionNow() {
    // Windows may end the process as soon as this message returns: shut
    // down here, in the order of a normal end.
    ShutDown();
#ifdef ACCURACY_COVERAGE
    // ExitProcess runs no exit handler, where the counts are written.
    __gcov_dump();
#endif
    ExitProcess(0);  // no counts: a coverage build writes them just before
}

LRESULT Application::HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const auto answer = AnswerSessionEnd(message, wParam, [this] { EndSessionNow(); })) return *answer;
    if (message == WM_SETTINGCHANGE || (taskbarCreated_ && message == taskbarCreated_)) {
        RereadFormatSettingsAfterChange();
        return DefWindowProcW(handle_, message, wParam, lParam);
    }
    switch (message) {
    case WM_CLOSE:
        if (mainForm_) mainForm_->Close();
        return 0;
    default: return DefWindowProcW(handle_, message, wParam, lParam);
    }
}
