// Drives the calculator from another process, the way a user meets it: by
// window messages to its top-level window and controls. Win32 only.
//
// Messages that can open a modal box in the calculator (a character typed
// into an input field, a button click, a text set into an input field) are
// sent without waiting for them: a sent message is answered only when its
// handling is over, so "the answer came" marks the end of the handling,
// while a box that opens meanwhile can still be seen and closed.
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// Generous limits: where Wine runs under qemu's emulation a new process
// takes seconds, more on a busy machine. A passing run never waits
// them out.
inline constexpr Millis StartTimeout{300000};
inline constexpr Millis StepTimeout{60000};

// Polls until cond() holds or timeout passes; returns the last cond().
template <class Cond>
bool WaitFor(Cond cond, Millis timeout = StepTimeout) {
    const auto end = Clock::now() + timeout;
    for (;;) {
        if (cond()) return true;
        if (Clock::now() >= end) return cond();
        Sleep(10);
    }
}

// A rectangle as left, top, width, height.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};
std::string ToString(const Box& b);

// The text of a window of another process (WM_GETTEXT with a time limit).
std::wstring GetText(HWND hwnd);
std::string Utf8(const std::wstring& text);
// The name TFORM1 gives the control with that dialog ID ("edR"), for messages.
std::string ControlName(int id);
std::wstring Wide(const std::string& utf8);

// A child's rectangle in the client coordinates of `parent`.
Box ChildBox(HWND parent, HWND child);
// The client area's size (left and top are 0).
Box ClientBox(HWND hwnd);
// The window's rectangle on the screen, frame included.
Box ScreenBox(HWND hwnd);
// The work area of the monitor nearest to the window (an empty rectangle if
// the system does not say).
RECT WorkAreaOf(HWND hwnd);
// The primary screen as a whole: 0, 0 to its width and height.
RECT WholeScreen();

// Whether this runs under Wine (its ntdll has wine_get_version), not on a
// real Windows, where the test kit runs the same programs.
bool RunsOnWine();
// The user's decimal separator, as the program reads it at start-up.
wchar_t UserDecimalSeparator();

// A message sent without waiting; Done() tells whether the handling has
// returned. Messages without a pointer go by SendMessageCallbackW, whose
// answer this thread takes up while it polls Done(); WM_SETTEXT, which
// carries one, goes through one long-lived sender thread. (A thread of its
// own for each send made qemu's emulation of Wine crash the test program now
// and then.) The destructor waits for the answer, so close any box first.
class AsyncSend {
public:
    AsyncSend(HWND hwnd, UINT msg, WPARAM wparam, std::wstring text_param = {}, bool with_text = false);
    ~AsyncSend();
    AsyncSend(const AsyncSend&) = delete;
    AsyncSend& operator=(const AsyncSend&) = delete;
    bool Done() const;
    bool Wait(Millis timeout = StepTimeout) const;
    LRESULT Result() const;

    struct State;  // shared with whatever delivers the answer

private:
    std::shared_ptr<State> state_;
};

// Which kind of window a box is, as Wine builds them: MessageBoxW's dialog
// template (Windows' and Wine's alike) has the style DS_NOIDLEMSG, which
// neither a task dialog nor a dialog of the program's own has; a task
// dialog puts its button at the right, a dialog of the program's own
// centres it.
enum class BoxKind { MessageBox, TaskDialog, OwnDialog };
struct OpenBox {
    HWND hwnd = nullptr;
    BoxKind kind = BoxKind::TaskDialog;
    std::wstring caption;
    std::wstring text;  // the message: static text children joined by "\n"
    std::vector<std::wstring> buttons;
    bool has_icon = false;  // a visible SS_ICON static child
    HWND icon = nullptr;
    HWND owner = nullptr;
};
const char* ToString(BoxKind kind);
// Visible dialog windows (class #32770) of a thread.
std::vector<HWND> ThreadDialogs(DWORD tid);
OpenBox DescribeBox(HWND box);
// The kind of box the program's plain message must be on this system: a
// task dialog when Windows is 6 or later and the common controls that the
// executable's manifest binds are version 6, else the program's own dialog.
// Version 6 is told by its export TaskDialogIndirect: Wine's version 6
// module reports the file version 5.81.
BoxKind PlainMessageKindFor(const std::wstring& exe);
// System colours of the session, set while it lives and put back after.
// Wine keeps them in the prefix: a test that sets them must put them back.
class SessionColours {
public:
    explicit SessionColours(const std::vector<std::pair<int, COLORREF>>& colours);
    ~SessionColours();
    SessionColours(const SessionColours&) = delete;
    SessionColours& operator=(const SessionColours&) = delete;
    bool Set() const { return set_; }

private:
    std::vector<int> indices_;
    std::vector<COLORREF> saved_;
    bool set_ = false;
};

// What a window's client area shows on the screen right now.
class ClientPicture {
public:
    explicit ClientPicture(HWND hwnd);
    // The whole window, frame and title bar included.
    static ClientPicture OfWholeWindow(HWND hwnd);
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const;
    bool Has(COLORREF colour) const;
    // Share of the pixels for which pred(colour) holds.
    template <class Pred>
    double Share(Pred pred) const {
        int n = 0;
        for (COLORREF c : pixels_) n += pred(c) ? 1 : 0;
        return pixels_.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(pixels_.size());
    }

private:
    explicit ClientPicture(const RECT& onScreen);
    int width_ = 0, height_ = 0;
    std::vector<COLORREF> pixels_;
};
// Share of strongly red pixels in the icon's screen image (the error icon
// is a red disc; the warning, information and question icons are not red).
double IconRedShare(HWND icon);

// Keyboard input through the system's input queue (SendInput), as if typed:
// it goes to the foreground window's focused control.
enum Modifier : unsigned { NoModifier = 0, ShiftKey = 1, AltKey = 2, ControlKey = 4 };
void PressKey(WORD vk, unsigned modifiers = NoModifier);
// Puts text on the clipboard as CF_UNICODETEXT; false if it is not there.
bool PutOnClipboard(const std::wstring& text);
// Brings a window to the foreground and waits until it is there.
bool MakeForeground(HWND hwnd);

// Makes this process aware of each monitor's pixel density, so that it sees
// the calculator's windows in the same pixels as the calculator does: per
// monitor from Windows 10 1703 on, else aware of the system's density.
void BecomeDpiAware();

// The density of a window by GetDpiForWindow, or none where Windows lacks
// it (before Windows 10 1607); NoWindowDpi says so in a skipped test.
std::optional<int> WindowDpi(HWND window);
extern const char NoWindowDpi[];

class App {
public:
    // Starts exe; show is the STARTUPINFO wShowWindow to pass, if any. The
    // new process has this one's environment (and, under Wine, its locale).
    static std::unique_ptr<App> Start(const std::wstring& exe, std::optional<WORD> show = std::nullopt,
                                      const std::wstring& args = L"");
    ~App();  // ends the process if it still runs

    DWORD pid() const { return pi_.dwProcessId; }
    DWORD tid() const { return pi_.dwThreadId; }
    HANDLE process() const { return pi_.hProcess; }

    // Waits for the visible top-level "TForm1" window of this process with all
    // eleven controls; nullptr after the timeout.
    HWND WaitForForm(Millis timeout = StartTimeout);
    HWND form() const { return form_; }
    // A visible top-level "TForm1" window of this process, now; nullptr if none.
    HWND VisibleForm() const;
    HWND Control(int id) const;

    // Focus and active window of the calculator's thread (GetGUIThreadInfo).
    HWND Focus() const;
    HWND Active() const;
    int FocusId() const;  // dialog ID of the focused window, 0 if none
    bool WaitForFocusId(int id, Millis timeout = StepTimeout) const;
    // Gives the focus to a control (SetFocus with the calculator's input
    // attached to this thread); true once it has it.
    bool FocusControl(int id) const;

    // Visible #32770 windows of the process's UI thread.
    std::vector<HWND> Boxes() const;
    // Waits for a box, whichever kind opens.
    std::optional<OpenBox> WaitForBox(Millis timeout = StepTimeout) const;
    // Waits for a box that must be of `kind`: a box of another kind is no
    // such box (nullopt; the log says what opened instead, and it stays open).
    std::optional<OpenBox> WaitForBox(BoxKind kind, Millis timeout = StepTimeout) const;
    // Closes a box with its OK/default command; waits until it is gone.
    bool CloseBox(HWND box, Millis timeout = StepTimeout) const;

    // Sends each character as WM_CHAR to the control, one after the other,
    // each waiting for its handling. Stops and returns false as soon as a box
    // opens (the box stays open, its send is kept in `pending`).
    bool Type(int id, const std::wstring& chars, std::unique_ptr<AsyncSend>* pending = nullptr) const;
    // Sends WM_SETTEXT; returns it unfinished when a box
    // opens, else finished.
    std::unique_ptr<AsyncSend> SetText(int id, const std::wstring& text) const;
    std::wstring Text(int id) const { return GetText(Control(id)); }
    // Clicks a button (BM_CLICK, sent without waiting).
    std::unique_ptr<AsyncSend> Click(int id) const;
    // Presses the left mouse button on a control at (x, y) of its client area
    // and releases it at (rx, ry), both posted to the control.
    void PostMouseClick(int id, POINT press, POINT release) const;
    // Runs an async send and expects it to finish without a box; if a box
    // opens instead, closes it and returns its description.
    std::optional<OpenBox> FinishOrCollectBox(std::unique_ptr<AsyncSend> send) const;

    // Posts a key's press and release to a control, as the system's queue
    // hands them out: they pass the calculator's message loop (its keyboard
    // interface, then TranslateMessage). No modifier key is held.
    void PostKey(HWND target, WORD vk) const;
    // One probe: waits until the calculator's thread (its message loop, or a
    // box's) has taken every message posted to it so far. Boxes stay as they
    // are. False when the calculator stopped answering.
    bool TakePosted() const;
    // Waits until the calculator's thread has taken every message posted to
    // it so far, including those that their handling posted in turn (the
    // WM_CHAR that TranslateMessage makes of a WM_KEYDOWN). A box that opens
    // meanwhile is described, closed, and the wait goes on. Returns the
    // boxes, or nullopt when the calculator stopped answering.
    std::optional<std::vector<OpenBox>> SettlePosted() const;

    // Posts a message to the form (WM_CLOSE, WM_SYSCOMMAND...).
    void PostToForm(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const;
    // Waits for the process to end; its exit code, or nullopt on timeout.
    std::optional<DWORD> WaitForExit(Millis timeout = StepTimeout) const;

    // True while the process has not ended.
    bool Running() const;

private:
    App() = default;
    PROCESS_INFORMATION pi_{};
    HWND form_ = nullptr;
    mutable unsigned probes_ = 0;
};

}  // namespace e2e
