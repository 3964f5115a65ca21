// The test kit's reporter, run by run-tests.cmd beside the test programs.
//
//   kit_report facts
//       The system the tests ran on, as UTF-8 lines: Windows version and
//       build (and Wine's version under Wine), processor, each monitor with
//       its density, the colour scheme (high contrast, theme, a few system
//       colours) and the user's decimal separator. Only reads.
//   kit_report run FOLDER MINUTES NAME [ARGUMENT...]
//       Runs NAME.exe of the current folder with the arguments, its output
//       into FOLDER\NAME.log and its exit code into FOLDER\NAME.exit
//       ("missing" when there is no such program, "timeout" when it ran
//       longer than MINUTES and was ended). The system's error boxes are off
//       for it, so a program that cannot start on this Windows ends with a
//       code instead of waiting for a click. E2E_EXPECT_DPI, the density
//       the layout tests expect, is the primary monitor's unless set.
//   kit_report summary FOLDER NAME...
//       For each test program NAME, reads FOLDER\NAME.log (its GoogleTest
//       output) and FOLDER\NAME.exit (its exit code, or "missing") and
//       prints its summary, its failures and its skipped tests with their
//       reasons; then "N skipped", and last "N passed, N failed", counting
//       test cases. A program missing from the kit, or one that ended
//       without GoogleTest's summary or with a failing exit code but no
//       failed test, counts as one failed test.
//
// It writes only to its standard output: run-tests.cmd puts that in
// report.txt. Functions newer than Vista are looked up at run time, so the
// same file runs from Vista to Windows 11.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string Utf8(const wchar_t* text) { return Utf8(std::wstring(text)); }

void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }

// A function of a system DLL, loaded from the system folder by full path
// (never from the kit's folder); null where this Windows lacks it.
FARPROC SystemFunction(const wchar_t* dll, const char* name) {
    wchar_t path[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    if (n == 0 || n + std::wcslen(dll) + 2 > MAX_PATH) return nullptr;
    std::wcscat(path, L"\\");
    std::wcscat(path, dll);
    HMODULE module = LoadLibraryW(path);
    return module ? GetProcAddress(module, name) : nullptr;
}

template <typename F>
F SystemFunctionAs(const wchar_t* dll, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(SystemFunction(dll, name)));
}

std::wstring RegistryText(HKEY root, const wchar_t* key, const wchar_t* value) {
    wchar_t buffer[512] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    if (RegGetValueW(root, key, value, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return {};
    return buffer;
}

bool RegistryNumber(HKEY root, const wchar_t* key, const wchar_t* value, DWORD& number) {
    DWORD size = sizeof number;
    return RegGetValueW(root, key, value, RRF_RT_REG_DWORD, nullptr, &number, &size) == ERROR_SUCCESS;
}

// Densities are per monitor only when this process says it is aware of
// them; otherwise Windows answers 96 for a scaled monitor.
void BecomeDpiAware() {
    using ContextFunction = BOOL(WINAPI*)(HANDLE);
    if (auto set = SystemFunctionAs<ContextFunction>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, by value: older headers lack it.
        if (set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) return;
    }
    using AwarenessFunction = HRESULT(WINAPI*)(int);
    if (auto set = SystemFunctionAs<AwarenessFunction>(L"shcore.dll", "SetProcessDpiAwareness")) {
        if (SUCCEEDED(set(2))) return;  // PROCESS_PER_MONITOR_DPI_AWARE
    }
    SetProcessDPIAware();
}

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi;
}

// The monitor's density by GetDpiForMonitor (Windows 8.1 on), else the
// system's; `how` says which.
int MonitorDpi(HMONITOR monitor, const char*& how) {
    using DpiFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto get = SystemFunctionAs<DpiFunction>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (get && SUCCEEDED(get(monitor, 0, &x, &y)) && x > 0) {  // MDT_EFFECTIVE_DPI
        how = "";
        return static_cast<int>(x);
    }
    how = " (the system's density: this Windows does not tell it per monitor)";
    return SystemDpi();
}

std::string Hex(DWORD value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*lX", digits, static_cast<unsigned long>(value));
    return text;
}

// A system colour as #RRGGBB.
std::string Rgb(int index) {
    const COLORREF c = GetSysColor(index);
    return "#" + Hex((DWORD{GetRValue(c)} << 16) | (DWORD{GetGValue(c)} << 8) | GetBValue(c), 6);
}

void PrintWindowsVersion() {
    using VersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // RtlGetVersion tells the truth whatever the program's manifest says.
    if (auto get = SystemFunctionAs<VersionFunction>(L"ntdll.dll", "RtlGetVersion")) get(&version);
    const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    std::wstring product = RegistryText(HKEY_LOCAL_MACHINE, key, L"ProductName");
    std::wstring release = RegistryText(HKEY_LOCAL_MACHINE, key, L"DisplayVersion");
    if (release.empty()) release = RegistryText(HKEY_LOCAL_MACHINE, key, L"ReleaseId");
    std::string line = "Windows: " + std::to_string(version.dwMajorVersion) + "." +
                       std::to_string(version.dwMinorVersion) + " build " + std::to_string(version.dwBuildNumber);
    DWORD revision = 0;
    if (RegistryNumber(HKEY_LOCAL_MACHINE, key, L"UBR", revision)) line += "." + std::to_string(revision);
    if (!product.empty()) line += ", " + Utf8(product);
    if (!release.empty()) line += " " + Utf8(release);
    if (version.szCSDVersion[0]) line += ", " + Utf8(version.szCSDVersion);
    Line(line);
    // Wine says so through ntdll; real Windows has no such function.
    using WineVersionFunction = const char*(CDECL*)();
    if (auto wine = SystemFunctionAs<WineVersionFunction>(L"ntdll.dll", "wine_get_version"))
        Line(std::string("Wine: ") + wine() + " (not real Windows)");
}

void PrintProcessor() {
    SYSTEM_INFO info{};
    GetNativeSystemInfo(&info);
    const char* architecture = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? "x64"
                               : info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? "x86"
                               : info.wProcessorArchitecture == 12                           ? "ARM64"
                                                                                             : "other";
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    std::wstring name =
        RegistryText(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", L"ProcessorNameString");
    while (!name.empty() && name.front() == L' ') name.erase(0, 1);
    Line("Processor: " + (name.empty() ? std::string("(name unknown)") : Utf8(name)) + ", " + architecture + ", " +
         std::to_string(info.dwNumberOfProcessors) + " logical processors" +
         (wow64 ? ", the 32-bit programs run under WOW64" : ""));
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM counter) {
    int& n = *reinterpret_cast<int*>(counter);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    const char* how = "";
    const int dpi = MonitorDpi(monitor, how);
    const RECT& r = info.rcMonitor;
    Line("Monitor " + std::to_string(++n) + ": " + Utf8(info.szDevice) + ", " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top) + " at (" + std::to_string(r.left) + "," + std::to_string(r.top) + "), " +
         std::to_string(dpi) + " dpi (" + std::to_string(dpi * 100 / 96) + "%)" +
         (info.dwFlags & MONITORINFOF_PRIMARY ? ", primary" : "") + how);
    return TRUE;
}

void PrintColourScheme() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)) {
        const bool on = contrast.dwFlags & HCF_HIGHCONTRASTON;
        std::string line = std::string("High contrast: ") + (on ? "on" : "off");
        if (on && contrast.lpszDefaultScheme && contrast.lpszDefaultScheme[0])
            line += ", scheme " + Utf8(contrast.lpszDefaultScheme);
        Line(line);
    } else {
        Line("High contrast: not known (SPI_GETHIGHCONTRAST failed, error " + std::to_string(GetLastError()) + ")");
    }
    using ThemeFunction = BOOL(WINAPI*)();
    const auto active = SystemFunctionAs<ThemeFunction>(L"uxtheme.dll", "IsThemeActive");
    std::wstring theme =
        RegistryText(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes", L"CurrentTheme");
    std::string line = std::string("Theme: visual styles ") + (active && active() ? "on" : "off");
    if (!theme.empty()) line += ", " + Utf8(theme);
    DWORD light = 0;
    if (RegistryNumber(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                       L"AppsUseLightTheme", light))
        line += light ? ", apps light" : ", apps dark";
    Line(line);
    // The colours the program's window is painted with.
    Line("System colours: window " + Rgb(COLOR_WINDOW) + ", window text " + Rgb(COLOR_WINDOWTEXT) + ", button face " +
         Rgb(COLOR_BTNFACE) + ", button text " + Rgb(COLOR_BTNTEXT) + ", link " + Rgb(COLOR_HOTLIGHT));
}

void PrintLocale() {
    wchar_t separator[8] = {}, name[LOCALE_NAME_MAX_LENGTH] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SNAME, name, LOCALE_NAME_MAX_LENGTH);
    Line("Locale: " + Utf8(name) + ", decimal separator \"" + Utf8(separator) + "\"");
}

int Facts() {
    // The UTF-8 mark: report.txt begins here, and Notepad then reads it right.
    std::fputs("\xEF\xBB\xBF", stdout);
    Line("Accuracy test kit report");
    PrintWindowsVersion();
    PrintProcessor();
    int monitors = 0;
    EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors == 0) Line("Monitors: none found; the system's density is " + std::to_string(SystemDpi()) + " dpi");
    PrintColourScheme();
    PrintLocale();
    return 0;
}

// --- run -------------------------------------------------------------------

void WriteText(const std::wstring& path, const std::string& text) {
    std::FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// One argument quoted as the C runtime reads it back.
std::wstring Quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

int Run(const std::wstring& folder, const std::wstring& minutes, const std::wstring& name,
        const std::vector<std::wstring>& arguments) {
    const std::wstring exe = name + L".exe", log = folder + L"\\" + name + L".log",
                       exit_file = folder + L"\\" + name + L".exit";
    if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        WriteText(log, "");
        WriteText(exit_file, "missing");
        return 0;
    }
    std::wstring command = Quoted(exe);
    for (const std::wstring& a : arguments) command += L" " + Quoted(a);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE in =
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "kit_report: cannot write %s, error %lu\n", Utf8(log).c_str(), GetLastError());
        return 1;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};
    if (GetEnvironmentVariableW(L"E2E_EXPECT_DPI", nullptr, 0) == 0) {
        const char* how = "";
        const int dpi = MonitorDpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), how);
        SetEnvironmentVariableW(L"E2E_EXPECT_DPI", std::to_wstring(dpi).c_str());
    }
    // Inherited by the program: a missing function or DLL ends it with a
    // code instead of a box that waits for the user.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    std::string result;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        result = "not started, error " + std::to_string(GetLastError());
    } else {
        const DWORD limit = static_cast<DWORD>(std::wcstoul(minutes.c_str(), nullptr, 10)) * 60000;
        if (WaitForSingleObject(process.hProcess, limit) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, 10000);
            result = "timeout after " + Utf8(minutes) + " minutes";
        } else {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            result = std::to_string(code);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
    WriteText(exit_file, result);
    return 0;
}

// What an exit code says beyond its number.
std::string ExitCodeText(const std::string& code) {
    char* end = nullptr;
    const unsigned long n = std::strtoul(code.c_str(), &end, 10);
    if (code.empty() || *end) return code.empty() ? "unknown" : code;
    std::string text = code + " (0x" + Hex(static_cast<DWORD>(n), 8) + ")";
    if (n == 0xC0000139 || n == 0xC0000135 || n == 0xC000007B)
        text +=
            ": it could not start, a system function or DLL is missing (the test programs need Windows 7 SP1 "
            "or later)";
    if (n == 0xC0000005) text += ": an access violation";
    return text;
}

// --- summary ---------------------------------------------------------------

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// A number after `head` at the start of `line`, or -1.
long NumberAfter(const std::string& line, const char* head) {
    if (!StartsWith(line, head)) return -1;
    const char* digits = line.c_str() + std::strlen(head);
    char* end = nullptr;
    const long n = std::strtol(digits, &end, 10);
    return end == digits ? -1 : n;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

struct ProgramResult {
    long passed = 0;
    long failed = 0;
    std::vector<std::string> failures;  // each test's name and its messages
    std::vector<std::string> skipped;   // "Suite.Name: reason"
    std::string summary;                // GoogleTest's "N tests from M test suites ran."
    std::string trouble;                // why the program itself counts as failed
};

// Reads one program's GoogleTest output. The test printer writes a failure
// or skip as "FILE:LINE: Failure" or "...: Skipped" and its message after
// the "[ RUN      ] NAME" line; "[       OK ]", "[  FAILED  ]" or
// "[  SKIPPED ]" with NAME ends the test.
ProgramResult ReadLog(const std::string& path) {
    ProgramResult result;
    std::ifstream in(path, std::ios::binary);
    std::string test, reason, messages;
    bool in_message = false, skip_message = false;
    for (std::string raw; std::getline(in, raw);) {
        const std::string line = Trimmed(raw);
        if (StartsWith(line, "[ RUN      ] ")) {
            test = line.substr(13);
            reason.clear();
            messages.clear();
            in_message = false;
            continue;
        }
        if (!test.empty() && StartsWith(line, "[  SKIPPED ] " + test)) {
            result.skipped.push_back(test + ": " + (reason.empty() ? std::string("(no reason given)") : reason));
            test.clear();
            continue;
        }
        if (!test.empty() && StartsWith(line, "[  FAILED  ] " + test)) {
            result.failures.push_back(test + messages);
            test.clear();
            continue;
        }
        if (!test.empty() && StartsWith(line, "[       OK ] ")) {
            test.clear();
            continue;
        }
        const long ran = NumberAfter(line, "[==========] ");
        if (ran >= 0 && line.find(" ran.") != std::string::npos) result.summary = line.substr(13);
        if (const long n = NumberAfter(line, "[  PASSED  ] "); n >= 0) result.passed = n;
        if (const long n = NumberAfter(line, "[  FAILED  ] "); n >= 0) result.failed = n;
        if (test.empty()) continue;
        const bool skip_head = line.size() > 9 && line.compare(line.size() - 9, 9, ": Skipped") == 0;
        const bool failure_head = line.size() > 9 && line.compare(line.size() - 9, 9, ": Failure") == 0;
        if (skip_head || failure_head) {
            in_message = true;
            skip_message = skip_head;
            if (failure_head) messages += "\n      " + line;
            continue;
        }
        if (in_message && !StartsWith(line, "[")) {
            if (skip_message) {
                if (!line.empty()) reason += (reason.empty() ? "" : " ") + line;
            } else if (messages.size() < 4000) {
                messages += "\n      " + line;
            }
        }
    }
    // A test that started and never ended: the program died inside it.
    if (!test.empty()) result.failures.push_back(test + " (the program ended inside this test)" + messages);
    return result;
}

std::string ReadExitCode(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string code;
    std::getline(in, code);
    return Trimmed(code);
}

int Summary(const std::string& folder, const std::vector<std::string>& names) {
    long passed = 0, failed = 0, skipped = 0;
    std::vector<std::string> skipped_lines;
    Line("");
    Line("Test programs:");
    for (const std::string& name : names) {
        const std::string exit_code = ReadExitCode(folder + "\\" + name + ".exit");
        ProgramResult r;
        if (exit_code == "missing") {
            r.trouble = "not in the kit's folder";
        } else {
            r = ReadLog(folder + "\\" + name + ".log");
            if (r.summary.empty())
                r.trouble = "ended without GoogleTest's summary, exit code " + ExitCodeText(exit_code);
            else if (exit_code != "0" && r.failed == 0)
                r.trouble = "ended with exit code " + ExitCodeText(exit_code) + " although no test failed";
        }
        const long program_failed = r.trouble.empty() ? r.failed : r.failed + 1;
        Line(name + ": " + (r.summary.empty() ? std::string("-") : r.summary) + " " + std::to_string(r.passed) +
             " passed, " + std::to_string(program_failed) + " failed, " + std::to_string(r.skipped.size()) +
             " skipped");
        if (!r.trouble.empty())
            Line("  FAILED: " + name + " " + r.trouble +
                 (exit_code == "missing" ? "" : " (see work\\" + name + ".log)"));
        for (const std::string& f : r.failures) Line("  FAILED: " + f);
        for (const std::string& s : r.skipped) skipped_lines.push_back(name + ": " + s);
        passed += r.passed;
        failed += program_failed;
        skipped += static_cast<long>(r.skipped.size());
    }
    Line("");
    Line("Skipped tests, each with its reason:" + std::string(skipped_lines.empty() ? " none" : ""));
    for (const std::string& s : skipped_lines) Line("  SKIPPED: " + s);
    Line("");
    Line(std::to_string(skipped) + " skipped");
    // The closing line counts test cases; a program that failed as a whole
    // counts as one.
    Line(std::to_string(passed) + " passed, " + std::to_string(failed) + " failed");
    return failed == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"facts") {
        BecomeDpiAware();
        return Facts();
    }
    if (command == L"run" && argc > 4) {
        BecomeDpiAware();
        std::vector<std::wstring> arguments(argv + 5, argv + argc);
        return Run(argv[2], argv[3], argv[4], arguments);
    }
    if (command == L"summary" && argc > 2) {
        std::vector<std::string> names;
        for (int i = 3; i < argc; ++i) names.push_back(Utf8(argv[i]));
        return Summary(Utf8(argv[2]), names);
    }
    std::fprintf(stderr, "usage: kit_report facts | run FOLDER MINUTES NAME [ARGUMENT...] | summary FOLDER NAME...\n");
    return 2;
}
