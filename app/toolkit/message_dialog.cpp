/*
 * Shows a text with one button, through the system's task dialog if the process has it and through
 * ShowOwnMessageDialog if not. Both paths get the same terminated copies of the strings and the
 * same owner. The task dialog calls TaskDialogEvents back, which moves it into place once it has
 * been created.
 */
#include "app/toolkit/message_dialog.h"

#include <commctrl.h>

#include <string>

#include "app/core/fp_environment.h"
#include "app/toolkit/monitor_geometry.h"
#include "app/toolkit/own_message_dialog.h"
#include "app/toolkit/system_function.h"
#include "app/toolkit/wide_text.h"

namespace {

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Asked once per process. The module's export tells whether it has task
// dialogs, where its version resource might not (Wine's version 6 module
// reports 5.81).
TaskDialogIndirectFunction TaskDialogOfThisProcess() {
    static const auto function = LoadSystemFunction<TaskDialogIndirectFunction>(L"comctl32.dll", "TaskDialogIndirect");
    return function;
}

// The owner travels here as the callback data. Without an owner, the work area is that of the
// monitor on which the dialog itself was put.
HRESULT CALLBACK TaskDialogEvents(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR owner) {
    if (notification == TDN_CREATED) {
        RECT bounds;
        GetWindowRect(dialog, &bounds);
        const POINT corner = CentreIn(WorkAreaNear(owner ? reinterpret_cast<HWND>(owner) : dialog),
                                      bounds.right - bounds.left, bounds.bottom - bounds.top);
        // The two zeros are a width and height that SWP_NOSIZE ignores: the dialog keeps the size
        // the system gave it.
        SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return S_OK;
}

void ShowTaskDialog(TaskDialogIndirectFunction taskDialog, HWND owner, const std::u16string& title,
                    const std::u16string& text, const std::u16string& okCaption) {
    const TASKDIALOG_BUTTON button{IDOK, AsWide(okCaption.c_str())};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.hInstance = GetModuleHandleW(nullptr);
    // The single button is IDOK and there is no cancel button, so without this flag Escape and the
    // close box would not work.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = AsWide(title.c_str());
    config.pszContent = AsWide(text.c_str());
    config.cButtons = 1;
    config.pButtons = &button;
    config.nDefaultButton = IDOK;
    config.pfCallback = TaskDialogEvents;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(owner);
    GuardedSystemCall guard;
    taskDialog(&config, nullptr, nullptr, nullptr);
}

}  // namespace

void ShowMessageDialog(HWND owner, std::u16string_view title, std::u16string_view text, std::u16string_view okCaption) {
    // A view need not end in a zero, but the system takes these strings as plain pointers. The
    // copies add the terminator and live until the dialog has closed.
    const std::u16string terminatedTitle(title), terminatedText(text), terminatedCaption(okCaption);
    if (const TaskDialogIndirectFunction taskDialog = TaskDialogOfThisProcess()) {
        ShowTaskDialog(taskDialog, owner, terminatedTitle, terminatedText, terminatedCaption);
    } else {
        ShowOwnMessageDialog(owner, terminatedTitle, terminatedText, terminatedCaption);
    }
}
