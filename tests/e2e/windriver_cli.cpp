// windriver.exe: the window driver as a command for shell scripts that press
// real keys with xdotool and read the calculator back.
//
//   windriver COMMAND [ARGS]   runs one command
//   windriver serve            reads commands from standard input, one a line,
//                              and answers each with one line: under emulation
//                              a Wine process costs seconds, so a
//                              script keeps one driver for all its questions
//
// Commands (texts are UTF-8):
//   wait-form                  waits for the calculator window; its screen
//                              rectangle "left top width height"
//   get-text NAME              the text of the control of that name in TFORM1
//                              (edReal), found by its dialog ID
//   wait-text NAME TEXT        waits until the control shows TEXT; its text
//   focus                      the name of the focused control
//   wait-focus NAME            waits until that control has the focus; the
//                              name of the focused control
//   rect NAME                  the control's screen rectangle
//   boxes                      "caption<TAB>text" of each open box, joined by " | "
//   wait-box                   waits for a box; as boxes
//   wait-no-box                waits until no box is open
//   dump-boxes                 each box's child windows (class, ID, style,
//                              place, text), for looking into a box; several lines
//   set-browser COMMAND        HKCU\Software\Wine\WineBrowser "Browsers" (the
//                              program winebrowser runs for an http(s) address)
//   clear-browser              removes that value
// One command prints its answer; in serve mode each answer is one line that
// starts with "ok " or "fail ". Exit code 0, 1 on a failed wait, 2 on bad use.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "uMain/core/form1_names.h"
#include "window_driver.h"

namespace {

using e2e::Utf8;
using e2e::Wide;

struct Answer {
    bool ok;
    std::wstring text;
};

class Driver {
public:
    Answer Run(const std::wstring& line);

private:
    HWND Form(e2e::Millis timeout = e2e::StepTimeout);
    HWND ControlArg(const std::wstring& arg);
    std::wstring BoxesText() const;

    HWND form_ = nullptr;
    DWORD tid_ = 0;
};

HWND Driver::Form(e2e::Millis timeout) {
    if (form_ && IsWindow(form_)) return form_;
    form_ = nullptr;
    e2e::WaitFor(
        [&] {
            HWND w = FindWindowW(FORM1_WINDOW_CLASS, FORM1_CAPTION);
            const bool whole =
                std::ranges::all_of(Form1Controls, [&](const Form1Control& c) { return GetDlgItem(w, c.id); });
            if (w && IsWindowVisible(w) && whole) form_ = w;
            return form_ != nullptr;
        },
        timeout);
    tid_ = form_ ? GetWindowThreadProcessId(form_, nullptr) : 0;
    return form_;
}

HWND Driver::ControlArg(const std::wstring& arg) {
    HWND form = Form();
    for (const Form1Control& control : Form1Controls)
        if (form && Wide(std::string(control.name)) == arg) return GetDlgItem(form, control.id);
    return nullptr;
}

// The name of the control that has the focus in the form's thread; "none".
std::wstring FocusName(HWND focus) { return focus ? Wide(e2e::ControlName(GetDlgCtrlID(focus))) : L"none"; }

std::wstring ScreenRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L" " +
           std::to_wstring(r.bottom - r.top);
}

std::wstring Driver::BoxesText() const {
    std::wstring out;
    for (HWND b : e2e::ThreadDialogs(tid_)) {
        e2e::OpenBox d = e2e::DescribeBox(b);
        if (!out.empty()) out += L" | ";
        out += d.caption + L"\t" + d.text;
    }
    return out;
}

Answer Driver::Run(const std::wstring& line) {
    const size_t sp = line.find(L' ');
    const std::wstring cmd = line.substr(0, sp);
    const std::wstring rest = sp == std::wstring::npos ? L"" : line.substr(sp + 1);
    const size_t sp2 = rest.find(L' ');
    const std::wstring arg1 = rest.substr(0, sp2);
    const std::wstring arg2 = sp2 == std::wstring::npos ? L"" : rest.substr(sp2 + 1);
    const wchar_t* browser_key = L"Software\\Wine\\WineBrowser";

    if (cmd == L"set-browser") {
        const DWORD bytes = static_cast<DWORD>(rest.size() + 1) * DWORD{sizeof(wchar_t)};
        const bool ok =
            RegSetKeyValueW(HKEY_CURRENT_USER, browser_key, L"Browsers", REG_SZ, rest.c_str(), bytes) == ERROR_SUCCESS;
        return {ok, L""};
    }
    if (cmd == L"clear-browser") {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, browser_key, L"Browsers");
        return {true, L""};
    }
    if (!Form(cmd == L"wait-form" ? e2e::StartTimeout : e2e::StepTimeout)) return {false, L"no calculator window"};
    if (cmd == L"wait-form") return {true, ScreenRect(form_)};
    if (cmd == L"get-text" || cmd == L"rect" || cmd == L"wait-text" || cmd == L"wait-focus") {
        HWND c = ControlArg(arg1);
        if (!c) return {false, L"no control " + arg1};
        if (cmd == L"rect") return {true, ScreenRect(c)};
        if (cmd == L"get-text") return {true, e2e::GetText(c)};
        if (cmd == L"wait-text") {
            const bool ok = e2e::WaitFor([&] { return e2e::GetText(c) == arg2; });
            return {ok, e2e::GetText(c)};
        }
        GUITHREADINFO gti{};
        gti.cbSize = sizeof gti;
        const bool ok = e2e::WaitFor([&] { return GetGUIThreadInfo(tid_, &gti) && gti.hwndFocus == c; });
        return {ok, FocusName(gti.hwndFocus)};
    }
    if (cmd == L"focus") {
        GUITHREADINFO gti{};
        gti.cbSize = sizeof gti;
        GetGUIThreadInfo(tid_, &gti);
        return {true, FocusName(gti.hwndFocus)};
    }
    if (cmd == L"boxes") return {true, BoxesText()};
    if (cmd == L"wait-box") {
        const bool ok = e2e::WaitFor([&] { return !e2e::ThreadDialogs(tid_).empty(); });
        return {ok, BoxesText()};
    }
    if (cmd == L"wait-no-box") {
        const bool ok = e2e::WaitFor([&] { return e2e::ThreadDialogs(tid_).empty(); });
        return {ok, BoxesText()};
    }
    if (cmd == L"dump-boxes") {
        std::wstring out;
        for (HWND b : e2e::ThreadDialogs(tid_)) {
            wchar_t head[96];
            swprintf(head, 96, L"box style %08lx exstyle %08lx %ls: ",
                     static_cast<unsigned long>(GetWindowLongW(b, GWL_STYLE)),
                     static_cast<unsigned long>(GetWindowLongW(b, GWL_EXSTYLE)),
                     Wide(e2e::ToString(e2e::ClientBox(b))).c_str());
            out += head + e2e::GetText(b) + L"\n";
            for (HWND c = GetWindow(b, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                wchar_t cls[64] = {}, item[192];
                GetClassNameW(c, cls, 64);
                swprintf(item, 192, L"  %ls id %d style %08lx %ls %ls: ", cls, GetDlgCtrlID(c),
                         static_cast<unsigned long>(GetWindowLongW(c, GWL_STYLE)),
                         IsWindowVisible(c) ? L"visible" : L"hidden", Wide(e2e::ToString(e2e::ChildBox(b, c))).c_str());
                out += item + e2e::GetText(c) + L"\n";
            }
        }
        return {true, out};
    }
    return {false, L"unknown command " + cmd};
}

void PrintLine(const std::wstring& text) {
    const std::string s = Utf8(text) + "\n";
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
}

int Usage() {
    std::fprintf(stderr, "usage: windriver COMMAND [ARGS] | windriver serve (see the source)\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    Driver driver;
    if (std::wstring(argv[1]) == L"serve") {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, stdin)) {
            std::string line = buf;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (line.empty()) continue;
            if (line == "quit") break;
            Answer a = driver.Run(Wide(line));
            std::wstring flat = a.text;
            std::replace(flat.begin(), flat.end(), L'\n', L' ');
            PrintLine((a.ok ? L"ok " : L"fail ") + flat);
        }
        return 0;
    }
    std::wstring line = argv[1];
    for (int i = 2; i < argc; ++i) line += std::wstring(L" ") + argv[i];
    Answer a = driver.Run(line);
    if (a.text.starts_with(L"unknown command")) return Usage();
    PrintLine(a.text);
    return a.ok ? 0 : 1;
}
