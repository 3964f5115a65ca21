/*
 * Drives another process's windows for a test: it starts the program, finds its form, sends it
 * text, clicks and keys, and reads back texts, places, pixels and open dialogs. App holds the
 * process and the form handle that WaitForForm stores; looking up a control gives null until that
 * has succeeded. A message that may open a modal box goes out as an AsyncSend, because a plain
 * send would block the test until the box closed. The test then waits until the send is answered
 * or a box appears, and reads and closes the box before it waits for the answer. Results are
 * mostly judged by polling the windows' state, not by what the triggering call returned.
 */
#include "window_driver.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/toolkit/system_function.h"
#include "uMain/core/form1_names.h"

namespace e2e {

namespace {

// Bounds one send, not a whole reading: GetText makes two sends, so it may take up to 20 seconds
// before it gives up.
constexpr UINT SendTimeoutMs = 10000;

// If the call fails, the zeroed buffer gives an empty string, which equals none of the class names
// compared here. Names are cut at 63 characters.
std::wstring ClassName(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

}  // namespace

// An unknown ID gives a readable phrase instead of an error, so the result can go straight into a
// failure message.
std::string ControlName(int id) {
    const auto found = std::ranges::find(Form1Controls, id, &Form1Control::id);
    return found != Form1Controls.end() ? std::string(found->name) : "no control of ID " + std::to_string(id);
}

namespace {

// Every control that TFORM1 describes.
bool HasAllControls(HWND form) {
    // GetDlgItem gives null for a child that does not exist yet, so this is false while the form
    // is still creating its controls.
    return std::ranges::all_of(Form1Controls,
                               [&](const Form1Control& control) { return GetDlgItem(form, control.id); });
}

// Carries the question into the EnumWindows callback and the answer out of it; found stays null
// when no window matches.
struct FormSearch {
    DWORD pid;
    bool whole;  // only a form that already has all its controls
    HWND found;
};

// A visible top-level "TForm1" window of the process.
BOOL CALLBACK FindForm(HWND w, LPARAM param) {
    auto* search = reinterpret_cast<FormSearch*>(param);
    DWORD owner_pid = 0;
    GetWindowThreadProcessId(w, &owner_pid);
    if (owner_pid == search->pid && ClassName(w) == FORM1_WINDOW_CLASS && IsWindowVisible(w) &&
        (!search->whole || HasAllControls(w))) {
        // Returning FALSE after storing the window ends the enumeration, so the first match wins.
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND FindFormOf(DWORD pid, bool whole) {
    FormSearch search{pid, whole, nullptr};
    // The result is ignored because EnumWindows also returns FALSE when the callback stops it
    // after a match. It returns only after the last callback, so passing the address of a local is
    // sound.
    EnumWindows(&FindForm, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// "#32770" is the system's window class for dialogs, message boxes included. Hidden ones are left
// out, and TRUE keeps the enumeration going so that several open boxes are gathered.
BOOL CALLBACK CollectDialogs(HWND w, LPARAM param) {
    if (IsWindowVisible(w) && ClassName(w) == L"#32770") reinterpret_cast<std::vector<HWND>*>(param)->push_back(w);
    return TRUE;
}

}  // namespace

std::string ToString(const Box& b) {
    // The fixed text takes 30 characters and four ints at most 11 each, 74 in all, so 96 bytes
    // hold any box.
    char buf[96];
    std::snprintf(buf, sizeof buf, "{left %d, top %d, width %d, height %d}", b.left, b.top, b.width, b.height);
    return buf;
}

std::string Utf8(const std::wstring& text) {
    // The conversion call treats a length of 0 as an error, so empty text is answered before it.
    // With an explicit length the count includes no terminator: a single U+00E9 gives n = 2.
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// Reads the text by messages with a timeout, so a hung program yields a placeholder in the test's
// output instead of hanging the test too.
std::wstring GetText(HWND hwnd) {
    if (!hwnd) return L"<no window>";
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, SendTimeoutMs, &length))
        return L"<no answer>";
    // One more than the length, for the terminator that WM_GETTEXT writes: for "78" the length is
    // 2, the buffer 3 and the copied count 2.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             SendTimeoutMs, &copied))
        return L"<no answer>";
    // The reported length may be larger than the text really copied, so the count from the second
    // message decides; this also drops the terminator.
    text.resize(copied);
    return text;
}

Box ChildBox(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    // The RECT is passed as two points, its corners. With the parent's client origin at (100,
    // 200), a child at (110, 230)-(160, 250) on the screen becomes left 10, top 30, width 50,
    // height 20.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Box ClientBox(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {0, 0, r.right, r.bottom};
}

Box ScreenBox(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

RECT WorkAreaOf(HWND hwnd) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // The nearest monitor is taken, so a window lying off all screens still gets a work area. An
    // empty rectangle means that the query failed.
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) return RECT{};
    return info.rcWork;
}

RECT WholeScreen() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// ---- AsyncSend

struct AsyncSend::State {
    HWND hwnd;
    UINT msg;
    WPARAM wparam;
    // Kept in the shared state because the message carries a pointer to these characters, which
    // must stay valid until the target has answered.
    std::wstring text;
    // Set after result is written, possibly by another thread; a reader that sees true may
    // therefore read result.
    std::atomic<bool> done{false};
    LRESULT result = 0;
};

namespace {

// The answer's receiver owns one reference to the state: it may come after
// the AsyncSend is gone, or never.
using StateRef = std::shared_ptr<AsyncSend::State>;

// Takes over the heap-allocated reference made by the AsyncSend constructor and frees it on
// return. The system calls it in the thread that made the send, while that thread looks at its
// messages.
void CALLBACK TakeAnswer(HWND, UINT, ULONG_PTR data, LRESULT result) {
    std::unique_ptr<StateRef> ref(reinterpret_cast<StateRef*>(data));
    (*ref)->result = result;
    (*ref)->done = true;
}

// Runs the messages that carry a pointer, one after the other, from its own
// thread; its message queue is the queue of the sends to make.
class PointerSender {
public:
    static PointerSender& Instance() {
        static PointerSender sender;
        return sender;
    }
    bool Send(StateRef state) const {
        auto ref = std::make_unique<StateRef>(std::move(state));
        // If there is no thread or the post fails, ref still owns the reference and frees it, and
        // the caller must treat the send as never made.
        if (!tid_ || !PostThreadMessageW(tid_, WM_APP, 0, reinterpret_cast<LPARAM>(ref.get()))) return false;
        // The sender thread owns it now and takes it back from the message,
        // which the analyzer cannot follow.
        // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
        static_cast<void>(ref.release());
        return true;
        // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
    }

private:
    PointerSender() {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE thread = CreateThread(nullptr, 0, &Run, ready, 0, &tid_);
        if (thread) {
            // PostThreadMessageW fails for a thread without a message queue, so the constructor
            // waits until Run has made one; otherwise the first send could be lost.
            WaitForSingleObject(ready, INFINITE);
            CloseHandle(thread);  // it lives as long as the process
        } else {
            // A zero thread ID makes Send return false from then on.
            tid_ = 0;
        }
        CloseHandle(ready);
    }
    static DWORD WINAPI Run(void* ready) {
        MSG m;
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
        SetEvent(static_cast<HANDLE>(ready));
        while (GetMessageW(&m, nullptr, 0, 0) > 0) {
            if (m.message != WM_APP) continue;
            std::unique_ptr<StateRef> ref(reinterpret_cast<StateRef*>(m.lParam));
            AsyncSend::State& s = **ref;
            // Blocks this thread until the target has answered. A send held up by a modal box
            // therefore also holds up the sends queued after it.
            s.result = SendMessageW(s.hwnd, s.msg, s.wparam, reinterpret_cast<LPARAM>(s.text.c_str()));
            s.done = true;
        }
        return 0;
    }
    DWORD tid_ = 0;
};

}  // namespace

// Starts the send and returns without waiting for the answer. If it could not be made, it counts
// as done with result 0, so that no caller waits for an answer that cannot come.
AsyncSend::AsyncSend(HWND hwnd, UINT msg, WPARAM wparam, std::wstring text_param, bool with_text)
    : state_(std::make_shared<State>()) {
    state_->hwnd = hwnd;
    state_->msg = msg;
    state_->wparam = wparam;
    state_->text = std::move(text_param);
    // The system refuses pointers in its own messages when they are sent asynchronously,
    // SendMessageCallbackW included, so text takes the way through the sender thread, which uses a
    // blocking SendMessageW.
    if (with_text) {
        if (!PointerSender::Instance().Send(state_)) state_->done = true;
        return;
    }
    // A second reference on the heap keeps the state alive for the callback. TakeAnswer deletes
    // it, or the failure branch below does when no callback will come.
    auto* ref = new StateRef(state_);
    if (!SendMessageCallbackW(hwnd, msg, wparam, 0, &TakeAnswer, reinterpret_cast<ULONG_PTR>(ref))) {
        delete ref;
        state_->done = true;
    }
}

AsyncSend::~AsyncSend() {
    // A send still blocked by an open box must not hang the test run.
    Wait();
}

// Call this from the thread that made the AsyncSend: the callback's answer is delivered to that
// thread alone. Checking also dispatches whatever other messages wait in its queue.
bool AsyncSend::Done() const {
    if (!state_->done) {
        // The answer to SendMessageCallbackW arrives while this thread looks
        // at its queue.
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
    return state_->done;
}

bool AsyncSend::Wait(Millis timeout) const {
    return WaitFor([this] { return Done(); }, timeout);
}

// Has a meaning only once Done has returned true; before that it is 0, as it is for a send that
// could not be made.
LRESULT AsyncSend::Result() const { return state_->result; }

// ---- boxes

std::vector<HWND> ThreadDialogs(DWORD tid) {
    std::vector<HWND> boxes;
    EnumThreadWindows(tid, &CollectDialogs, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

const char* ToString(BoxKind kind) {
    switch (kind) {
    case BoxKind::MessageBox: return "MessageBoxW";
    case BoxKind::TaskDialog: return "task dialog";
    case BoxKind::OwnDialog: return "dialog of the program's own";
    }
    return "?";
}

// Collects the captions of the visible buttons, the icon and the visible static texts from the
// direct children, then infers the kind of box from its style and layout.
OpenBox DescribeBox(HWND box) {
    OpenBox d;
    d.hwnd = box;
    wchar_t caption[512] = {};
    GetWindowTextW(box, caption, 512);
    d.caption = caption;
    d.owner = GetWindow(box, GW_OWNER);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const std::wstring cls = ClassName(c);
        const LONG style = GetWindowLongW(c, GWL_STYLE);
        const bool visible = (style & WS_VISIBLE) != 0;
        if (_wcsicmp(cls.c_str(), L"Button") == 0) {
            if (visible) d.buttons.push_back(GetText(c));
        } else if (_wcsicmp(cls.c_str(), L"Static") == 0 && visible) {
            if ((style & SS_TYPEMASK) == SS_ICON) {
                d.has_icon = true;
                d.icon = c;
            } else {
                std::wstring t = GetText(c);
                // Several static texts are joined by line breaks in child order: "A" and "B" give
                // "A\nB".
                if (!t.empty()) d.text += (d.text.empty() ? L"" : L"\n") + t;
            }
        }
    }
    // The system's message box has this dialog style, and it is tested first because such a box
    // may have a centred button too.
    if (GetWindowLongW(box, GWL_STYLE) & DS_NOIDLEMSG) {
        d.kind = BoxKind::MessageBox;
    } else {
        d.kind = BoxKind::TaskDialog;
        HWND button = FindWindowExW(box, nullptr, L"Button", nullptr);
        if (button) {
            const Box b = ChildBox(box, button), client = ClientBox(box);
            // Compares the centres of the button and the client area, doubled to avoid halves, so
            // 2 allows one pixel off. In a client area 300 wide, an 80-wide button at 110 gives
            // 220 + 80 - 300 = 0, the program's own dialog; at 210 it gives 200, a task dialog.
            // Without a button the kind stays task dialog.
            if (std::abs(2 * b.left + b.width - client.width) <= 2) d.kind = BoxKind::OwnDialog;
        }
    }
    return d;
}

// Works out which kind of box a plain message of the given program should open on this system, for
// comparison with what DescribeBox finds. The low byte is the major version: below 6, before
// Vista, there are no task dialogs.
BoxKind PlainMessageKindFor(const std::wstring& exe) {
    if (LOBYTE(LOWORD(GetVersion())) < 6) return BoxKind::OwnDialog;
    ACTCTXW ac{};
    ac.cbSize = sizeof ac;
    ac.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    ac.lpSource = exe.c_str();
    ac.lpResourceName = MAKEINTRESOURCEW(1);  // the application manifest
    HANDLE context = CreateActCtxW(&ac);
    ULONG_PTR cookie = 0;
    const bool active = context != INVALID_HANDLE_VALUE && ActivateActCtx(context, &cookie);
    // Must be loaded while the program's manifest is active, since the manifest decides which
    // comctl32.dll is found, and only version 6 exports TaskDialogIndirect. If the context could
    // not be made, the test's own context decides.
    HMODULE controls = LoadLibraryW(L"comctl32.dll");
    const bool has_task_dialog = controls && GetProcAddress(controls, "TaskDialogIndirect") != nullptr;
    if (active) DeactivateActCtx(0, cookie);
    if (context != INVALID_HANDLE_VALUE) ReleaseActCtx(context);
    return has_task_dialog ? BoxKind::TaskDialog : BoxKind::OwnDialog;
}

// Changes system colours, which are shared by the whole session, for the life of this object. The
// old colours are all read before any is set, so even an index given twice is saved with its
// original colour.
SessionColours::SessionColours(const std::vector<std::pair<int, COLORREF>>& colours) {
    std::vector<COLORREF> wanted;
    for (const auto& [index, colour] : colours) {
        indices_.push_back(index);
        saved_.push_back(GetSysColor(index));
        wanted.push_back(colour);
    }
    set_ = SetSysColors(static_cast<int>(indices_.size()), indices_.data(), wanted.data()) != 0;
}

SessionColours::~SessionColours() { SetSysColors(static_cast<int>(indices_.size()), indices_.data(), saved_.data()); }

namespace {

RECT ClientOnScreen(HWND hwnd) {
    const Box b = ClientBox(hwnd);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return {origin.x, origin.y, origin.x + b.width, origin.y + b.height};
}

RECT WindowOnScreen(HWND hwnd) {
    RECT place{};
    GetWindowRect(hwnd, &place);
    return place;
}

}  // namespace

ClientPicture::ClientPicture(HWND hwnd) : ClientPicture(ClientOnScreen(hwnd)) {}

ClientPicture ClientPicture::OfWholeWindow(HWND hwnd) { return ClientPicture(WindowOnScreen(hwnd)); }

// Copies from the screen, not from the window, so whatever covers the window is in the picture
// too. An empty rectangle leaves no pixels: At then gives CLR_INVALID and Has gives false.
ClientPicture::ClientPicture(const RECT& onScreen) {
    width_ = onScreen.right - onScreen.left;
    height_ = onScreen.bottom - onScreen.top;
    if (width_ <= 0 || height_ <= 0) return;
    const POINT origin{onScreen.left, onScreen.top};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width_;
    bi.bmiHeader.biHeight = -height_;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, width_, height_, screen, origin.x, origin.y, SRCCOPY);
    // GDI may batch the copy; it must be finished before the bitmap's memory is read directly.
    GdiFlush();
    const auto* px = static_cast<const DWORD*>(bits);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    // The two formats hold red and blue in opposite places: the pixel 0x00FF8000 has red FF, green
    // 80 and blue 00, and becomes the COLORREF 0x000080FF.
    for (size_t i = 0; i < pixels_.size(); ++i)  // BGRA to COLORREF
        pixels_[i] = RGB((px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

COLORREF ClientPicture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    // Rows lie one after the other from the top: in a picture 100 wide, (3, 2) is element 203.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

bool ClientPicture::Has(COLORREF colour) const {
    return std::find(pixels_.begin(), pixels_.end(), colour) != pixels_.end();
}

double IconRedShare(HWND icon) {
    if (!icon) return 0.0;
    // Counts strongly red pixels: (200, 40, 40) passes, while white fails on green and blue.
    return ClientPicture(icon).Share(
        [](COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) < 100 && GetBValue(c) < 100; });
}

// ---- input

void PressKey(WORD vk, unsigned modifiers) {
    // The bits of modifiers follow the order of mods: 1 Shift, 2 Alt, 4 Control. A value of 5
    // gives Shift down, Control down, key down, key up, Control up, Shift up. The input goes to
    // whichever window has the keyboard focus, so the form must be in the foreground.
    std::vector<INPUT> in;
    auto key = [&](WORD k, bool up) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        i.ki.wScan = static_cast<WORD>(MapVirtualKeyW(k, MAPVK_VK_TO_VSC));
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    const WORD mods[] = {VK_SHIFT, VK_MENU, VK_CONTROL};
    for (int m = 0; m < 3; ++m)
        if (modifiers & (1u << m)) key(mods[m], false);
    key(vk, false);
    key(vk, true);
    for (int m = 2; m >= 0; --m)
        if (modifiers & (1u << m)) key(mods[m], true);
    // One call for the whole sequence keeps other input from coming between the modifiers and the
    // key.
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

bool PutOnClipboard(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // Counts the terminator, which CF_UNICODETEXT requires: "7" takes 4 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool put = false;
    if (void* p = mem ? GlobalLock(mem) : nullptr) {
        std::memcpy(p, text.c_str(), bytes);
        GlobalUnlock(mem);
        put = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    }
    // The clipboard owns the memory only once SetClipboardData has succeeded.
    if (!put && mem) GlobalFree(mem);  // cppcheck-suppress doubleFree
    CloseClipboard();
    return put;
}

bool MakeForeground(HWND hwnd) {
    if (GetForegroundWindow() == hwnd) return true;
    SetForegroundWindow(hwnd);
    // The system may refuse the change of foreground window, so the outcome is read back instead
    // of trusting the call.
    return WaitFor([&] { return GetForegroundWindow() == hwnd; });
}

bool RunsOnWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll.dll exports this function and that of Windows does not.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

wchar_t UserDecimalSeparator() {
    wchar_t separator[8] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 ? separator[0] : L'.';
}

// The test programs start on Windows 7: functions it lacks are looked up.
void BecomeDpiAware() {
    static const auto setContext =
        LoadSystemFunction<decltype(&SetProcessDpiAwarenessContext)>(L"user32.dll", "SetProcessDpiAwarenessContext");
    // Without awareness, Windows would report scaled coordinates on a high-density screen, and
    // places and pixels would not match. Where per-monitor awareness is lacking or refused,
    // system-wide awareness is used.
    if (!setContext || !setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) SetProcessDPIAware();
}

std::optional<int> WindowDpi(HWND window) {
    static const auto getDpi = LoadSystemFunction<decltype(&GetDpiForWindow)>(L"user32.dll", "GetDpiForWindow");
    // No value means that the density cannot be asked here, which differs from the 0 that
    // GetDpiForWindow returns for an invalid window.
    if (!getDpi) return std::nullopt;
    return static_cast<int>(getDpi(window));
}

const char NoWindowDpi[] =
    "this Windows has no GetDpiForWindow (Windows 10 1607 and later have it), so the window's density is not known";

// ---- App

std::unique_ptr<App> App::Start(const std::wstring& exe, std::optional<WORD> show, const std::wstring& args) {
    std::unique_ptr<App> app(new App());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (show) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = *show;
    }
    // The quotes keep a path with spaces together as the first argument. The line is built in a
    // local string because CreateProcessW may write to it.
    std::wstring cmd = L"\"" + exe + L"\"";
    if (!args.empty()) cmd += L" " + args;
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &app->pi_))
        return nullptr;
    return app;
}

// Ends a program that is still running, so that a failed test leaves none behind, and waits for
// its end before giving up the handles.
App::~App() {
    if (pi_.hProcess) {
        if (Running()) {
            TerminateProcess(pi_.hProcess, 99);
            WaitForSingleObject(pi_.hProcess, 10000);
        }
        CloseHandle(pi_.hProcess);
        CloseHandle(pi_.hThread);
    }
}

bool App::Running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

HWND App::WaitForForm(Millis timeout) {
    WaitFor(
        [this] {
            form_ = FindFormOf(pid(), true);
            // Also stops when the process has ended, so a crash at start does not use up the whole
            // timeout; form_ is then null unless the form was found in that same look.
            return form_ != nullptr || !Running();
        },
        timeout);
    return form_;
}

// Leaves form_ alone and accepts a form whose controls are not all there yet.
HWND App::VisibleForm() const { return FindFormOf(pid(), false); }

HWND App::Control(int id) const { return form_ ? GetDlgItem(form_, id) : nullptr; }

HWND App::Focus() const {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    // GetFocus would tell only of the calling thread's windows; this asks about the program's
    // thread.
    if (!GetGUIThreadInfo(tid(), &gti)) return nullptr;
    return gti.hwndFocus;
}

HWND App::Active() const {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    if (!GetGUIThreadInfo(tid(), &gti)) return nullptr;
    return gti.hwndActive;
}

int App::FocusId() const {
    HWND f = Focus();
    return f ? GetDlgCtrlID(f) : 0;
}

bool App::WaitForFocusId(int id, Millis timeout) const {
    return WaitFor([&] { return FocusId() == id; }, timeout);
}

bool App::FocusControl(int id) const {
    const DWORD self = GetCurrentThreadId();
    // SetFocus works only on windows of the caller's own input queue, so the two queues are joined
    // for this one call. Success is judged by the focus really arriving.
    if (AttachThreadInput(self, tid(), TRUE)) {
        SetFocus(Control(id));
        AttachThreadInput(self, tid(), FALSE);
    }
    return WaitForFocusId(id);
}

std::vector<HWND> App::Boxes() const { return ThreadDialogs(tid()); }

std::optional<OpenBox> App::WaitForBox(Millis timeout) const {
    // A box is ready once it has its button and has stopped moving: a box
    // may be laid out and centred after it has become visible.
    HWND found = nullptr;
    std::string last;
    auto snapshot = [](HWND b) {
        std::string s = ToString(ScreenBox(b));
        for (HWND c = GetWindow(b, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            s += ToString(ChildBox(b, c)) + (IsWindowVisible(c) ? "v" : "h");
        return s;
    };
    WaitFor(
        [&] {
            HWND candidate = nullptr;
            // When several boxes have a button, the last one listed is taken.
            for (HWND b : Boxes())
                if (FindWindowExW(b, nullptr, L"Button", nullptr)) candidate = b;
            if (!candidate) return false;
            const std::string now = snapshot(candidate);
            // Settled means two looks in a row at the same box with equal snapshots, about 50 ms
            // apart. A child that moves, appears or hides changes the snapshot and starts the
            // comparison again.
            const bool settled = candidate == found && now == last;
            found = candidate;
            last = now;
            if (!settled) Sleep(50);
            return settled;
        },
        timeout);
    // A box that never settled before the timeout is still described, as long as it exists.
    if (!found || !IsWindow(found)) return std::nullopt;
    return DescribeBox(found);
}

std::optional<OpenBox> App::WaitForBox(BoxKind kind, Millis timeout) const {
    // A box of another kind is reported and gives no value, but it stays open.
    auto box = WaitForBox(timeout);
    if (!box || box->kind == kind) return box;
    std::printf("a %s was required; a %s opened instead, \"%s\": \"%s\"\n", ToString(kind), ToString(box->kind),
                Utf8(box->caption).c_str(), Utf8(box->text).c_str());
    return std::nullopt;
}

bool App::CloseBox(HWND box, Millis timeout) const {
    // IDOK: a message box's OK; a task dialog maps it to its default button.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // A hidden box counts as closed, even if its window has not been destroyed yet.
    return WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, timeout);
}

bool App::Type(int id, const std::wstring& chars, std::unique_ptr<AsyncSend>* pending) const {
    HWND target = Control(id);
    for (wchar_t ch : chars) {
        auto send = std::make_unique<AsyncSend>(target, WM_CHAR, static_cast<WPARAM>(ch));
        WaitFor([&] { return send->Done() || !Boxes().empty(); });
        // The character is unanswered because a box opened or time ran out. Typing stops here: if
        // the "1" of "12" opens a box, "2" is never sent. The caller gets the open send through
        // pending, or else its destructor waits for it here.
        if (!send->Done()) {
            if (pending) *pending = std::move(send);
            return false;
        }
    }
    return true;
}

std::unique_ptr<AsyncSend> App::SetText(int id, const std::wstring& text) const {
    auto send = std::make_unique<AsyncSend>(Control(id), WM_SETTEXT, 0, text, true);
    WaitFor([&] { return send->Done() || !Boxes().empty(); });
    return send;
}

// BM_CLICK is answered only after the click has been handled, so a handler that opens a modal box
// leaves the returned send pending; FinishOrCollectBox can complete it.
std::unique_ptr<AsyncSend> App::Click(int id) const {
    auto send = std::make_unique<AsyncSend>(Control(id), BM_CLICK, 0);
    WaitFor([&] { return send->Done() || !Boxes().empty(); });
    return send;
}

void App::PostMouseClick(int id, POINT press, POINT release) const {
    HWND c = Control(id);
    // Coordinates are relative to the control and may lie outside it. MAKELPARAM keeps the low 16
    // bits, so -20 travels as 0xFFEC and reads back as -20 when taken as signed.
    PostMessageW(c, WM_MOUSEMOVE, 0, MAKELPARAM(press.x, press.y));
    PostMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    if (release.x != press.x || release.y != press.y)
        PostMessageW(c, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
    PostMessageW(c, WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
}

std::optional<OpenBox> App::FinishOrCollectBox(std::unique_ptr<AsyncSend> send) const {
    if (send->Done()) return std::nullopt;
    auto box = WaitForBox();
    // The box must be closed before the wait below, since its modal loop holds back the answer to
    // the send.
    if (box) CloseBox(box->hwnd);
    send->Wait();
    return box;
}

void App::PostKey(HWND target, WORD vk) const {
    // The parameter holds the repeat count 1 and the scan code from bit 16; a release also sets
    // bits 30 and 31. Scan code 0x1C gives 0x001C0001 for the press and 0xC01C0001 for the
    // release.
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    PostMessageW(target, WM_KEYDOWN, vk, static_cast<LPARAM>(1u | (scan << 16)));
    PostMessageW(target, WM_KEYUP, vk, static_cast<LPARAM>(1u | (scan << 16) | 0xC0000000u));
}

bool App::TakePosted() const {
    // The probe: a new text limit posted to a read-only result field, where
    // no typing can meet it, read back by a sent EM_GETLIMITTEXT. Posted
    // messages are taken in order, so once it has been taken so has all that
    // was posted before it. A box's modal loop takes the probe too.
    HWND probe = Control(form1_id::edAbs);
    // The counter makes successive marks differ, so the limit left by the previous probe cannot
    // pass for this one.
    const WPARAM mark = 0x7FFF0000u + (++probes_ & 0xFFFFu);
    if (!PostMessageW(probe, EM_SETLIMITTEXT, mark, 0)) return false;
    return WaitFor([&] {
        // A sent message overtakes posted ones, so the first readings may still show the old
        // limit; polling goes on until the mark appears.
        DWORD_PTR limit = 0;
        return SendMessageTimeoutW(probe, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, SendTimeoutMs, &limit) &&
               limit == mark;
    });
}

std::optional<std::vector<OpenBox>> App::SettlePosted() const {
    // A second quiet probe covers what the messages before the first one
    // posted in turn. A box disables its owner before its loop runs.
    std::vector<OpenBox> boxes;
    // Returns the boxes in the order they opened, or no value if a step failed. With one box, the
    // first probe finds the form disabled, the box is recorded and closed, and two further probes
    // with the form enabled end the loop.
    for (int quiet = 0; quiet < 2;) {
        if (!TakePosted()) return std::nullopt;
        if (IsWindowEnabled(form_)) {
            ++quiet;
            continue;
        }
        // A box starts the count again, because closing it may have led to new posted messages.
        quiet = 0;
        auto box = WaitForBox();
        if (!box) return std::nullopt;
        boxes.push_back(*box);
        // Input held under the box is replayed as it closes and may open the
        // next box at once, before the window is ever seen enabled.
        if (!CloseBox(box->hwnd) || !WaitFor([&] { return IsWindowEnabled(form_) || !Boxes().empty(); }))
            return std::nullopt;
    }
    return boxes;
}

void App::PostToForm(UINT msg, WPARAM wparam, LPARAM lparam) const { PostMessageW(form_, msg, wparam, lparam); }

std::optional<DWORD> App::WaitForExit(Millis timeout) const {
    // No value means that the wait did not see the process end, so an exit code is read only from
    // a finished process.
    if (WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

}  // namespace e2e
