#include <windows.h>
#include <commctrl.h>

#include "app/application.h"
#include "app/application_title.h"
#include "app/fp_environment.h"
#include "app/message_boxes.h"
#include "app/modal_scope.h"
#include "app/own_message_dialog.h"
#include "app/resource_ids.h"
#include "app/resource_texts.h"
#include "app/ui/form.h"
#include "app/wide_text.h"

namespace {

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Task dialogs come with version 6 of the common controls, which the
// manifest binds. The module is asked once per process whether it has them:
// its export tells, where its version resource might not (Wine's version 6
// module reports 5.81).
TaskDialogIndirectFunction FindTaskDialog() {
    GuardedSystemCall guard;
    const HMODULE controls = LoadLibraryW(L"comctl32.dll");
    if (!controls) return nullptr;
    return reinterpret_cast<TaskDialogIndirectFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(controls, "TaskDialogIndirect")));
}

TaskDialogIndirectFunction TaskDialogOfThisProcess() {
    static const TaskDialogIndirectFunction function = FindTaskDialog();
    return function;
}

// The active form's window; else the thread's active window; else the last
// active pop-up of the application window, or that window itself.
HWND PlainMessageOwner() {
    if (Form* form = Form::Active(); form && form->Handle()) return form->Handle();
    if (HWND active = GetActiveWindow()) return active;
    if (HWND application = ApplicationWindow()) return GetLastActivePopup(application);
    return nullptr;
}

HRESULT CALLBACK TaskDialogEvents(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR owner) {
    if (notification == TDN_CREATED) {
        RECT bounds;
        GetWindowRect(dialog, &bounds);
        const POINT corner = CentreIn(WorkAreaNear(owner ? reinterpret_cast<HWND>(owner) : dialog),
                                      bounds.right - bounds.left, bounds.bottom - bounds.top);
        SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return S_OK;
}

void ShowTaskDialog(TaskDialogIndirectFunction taskDialog, HWND owner, std::wstring_view text) {
    const std::wstring content(text);
    const std::wstring okCaption = LoadText(IDS_OK_BUTTON);
    const TASKDIALOG_BUTTON button{IDOK, okCaption.c_str()};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.hInstance = GetModuleHandleW(nullptr);
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = ApplicationTitle().c_str();
    config.pszContent = content.c_str();
    config.cButtons = 1;
    config.pButtons = &button;
    config.nDefaultButton = IDOK;
    config.pfCallback = TaskDialogEvents;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(owner);
    GuardedSystemCall guard;
    // A failure leaves nothing to show and nothing to report.
    taskDialog(&config, nullptr, nullptr, nullptr);
}

}  // namespace

void ShowPlainMessage(std::u16string_view text) {
    const HWND owner = PlainMessageOwner();
    ModalScope modal(owner);
    if (const TaskDialogIndirectFunction taskDialog = TaskDialogOfThisProcess()) {
        ShowTaskDialog(taskDialog, owner, AsWide(text));
    } else {
        ShowOwnMessageDialog(owner, ApplicationTitle(), AsWide(text), LoadText(IDS_OK_BUTTON));
    }
}
