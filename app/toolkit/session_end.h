// How a top-level window of ours meets the end of the Windows session: it
// never objects (nothing is ever left unsaved), and when the session does
// end it runs the given ending before it answers, since Windows may end the
// process as soon as the answer is given.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

// The answer to WM_QUERYENDSESSION (TRUE) or WM_ENDSESSION (0, after
// `ending`, when set, if wParam says the session ends); nothing for any
// other message.
std::optional<LRESULT> AnswerSessionEnd(UINT message, WPARAM wParam, const std::function<void()>& ending);
