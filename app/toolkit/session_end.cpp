/*
 * Answers the two session messages directly; an empty optional leaves every other message to the
 * caller.
 */
#include "app/toolkit/session_end.h"

std::optional<LRESULT> AnswerSessionEnd(UINT message, WPARAM wParam, const std::function<void()>& ending) {
    switch (message) {
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        if (wParam && ending) ending();
        return 0;
    default: return std::nullopt;
    }
}
