/*
 * Shows a message dialog over the active form, inside a modal scope that lasts until the dialog
 * has returned.
 */
#include "app/plain_message.h"

#include "app/application.h"
#include "app/application_title.h"
#include "app/toolkit/form.h"
#include "app/toolkit/message_dialog.h"
#include "app/toolkit/modal_scope.h"
#include "app/toolkit/resource_ids.h"
#include "app/toolkit/resource_texts.h"

void ShowPlainMessage(std::u16string_view text) {
    const Form* form = Form::Active();
    // Without an active form, null leaves the choice to BoxOwner.
    const HWND owner = BoxOwner(form ? form->Handle() : nullptr);
    ModalScope modal(owner);
    ShowMessageDialog(owner, ApplicationTitle(), text, LoadText(IDS_OK_BUTTON));
}
