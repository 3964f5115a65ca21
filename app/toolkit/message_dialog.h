// The mechanics of a plain message: a text and one "OK" button, no icon.
//
// Where the common controls have task dialogs (version 6, which the
// manifest binds; Vista and later) it is a task dialog, centred in the work
// area of the owner's monitor; elsewhere a dialog of our own
// (own_message_dialog.h). Escape, Alt+F4 and the close box close either.
// Which windows are disabled meanwhile is the caller's business
// (modal_scope.h).
#pragma once

#include <windows.h>

#include <string_view>

// Returns when the user has closed the dialog, or at once when the task
// dialog reports a failure (nothing is left to show or report then).
void ShowMessageDialog(HWND owner, std::u16string_view title, std::u16string_view text, std::u16string_view okCaption);
