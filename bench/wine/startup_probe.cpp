// Start-up time and peak memory of a GUI program, measured from outside:
//
//   startup_probe.exe PROGRAM.exe
//
// starts PROGRAM, waits until it has a visible top-level window, its message
// loop is idle and nothing in that window waits to be painted, then reads
// its peak memory, closes the window with WM_CLOSE and waits for its exit.
// Prints one line:
//
//   startup_ms=123.4 created_ms=45.6 cpu_ms=78.1 peak_working_set_kib=5678 peak_pagefile_kib=1234 close_ms=56.7
//
// created_ms is the part of startup_ms spent in CreateProcessW itself;
// cpu_ms the processor time (user and kernel) that the program's own
// process had used when it was shown and idle, which other work on the
// machine changes far less than the time on the clock.
// Exit code 0 when all went well, 1 otherwise (with a message on stderr).
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD TimeoutMs = 300000;  // a start under qemu's emulation takes seconds

struct Search {
    DWORD process;
    HWND found;
};

// A visible, non-empty top-level window of the process: the form, not the
// hidden owner window that some frameworks create first.
BOOL CALLBACK FindShownWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    RECT box;
    if (owner == search->process && IsWindowVisible(window) && GetWindowRect(window, &box) && box.right > box.left &&
        box.bottom > box.top) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND ShownWindow(DWORD process) {
    Search search{process, nullptr};
    EnumWindows(&FindShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK FindUnpainted(HWND window, LPARAM parameter) {
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(parameter) = true;
        return FALSE;
    }
    return TRUE;
}

// True while the window or one of its controls still has an update region,
// that is, a WM_PAINT to come.
bool WaitsForPaint(HWND window) {
    bool waits = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    if (!waits) EnumChildWindows(window, &FindUnpainted, reinterpret_cast<LPARAM>(&waits));
    return waits;
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int Fail(const char* what, PROCESS_INFORMATION& child) {
    std::fprintf(stderr, "startup_probe: %s (error %lu)\n", what, GetLastError());
    if (child.hProcess) {
        TerminateProcess(child.hProcess, 1);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
    }
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_probe.exe PROGRAM.exe\n");
        return 2;
    }
    // CreateProcessW may write into the command line.
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};

    // Our own first contact with the desktop, before the clock starts: under
    // Wine it may have to wait for the desktop process.
    ShownWindow(GetCurrentProcessId());

    LARGE_INTEGER frequency, started, created, shown, ended;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    if (!CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
        return Fail("CreateProcessW failed", child);
    QueryPerformanceCounter(&created);

    // WaitForInputIdle returns at the first idle moment, which can come
    // before the window is shown (a message box, a hidden owner window), so
    // the window and its painting are checked as well. Each check that fails
    // costs a millisecond of sleep, small beside a start under Wine.
    HWND window = nullptr;
    for (;;) {
        if (WaitForInputIdle(child.hProcess, TimeoutMs) != 0) return Fail("WaitForInputIdle failed", child);
        window = ShownWindow(child.dwProcessId);
        // A round trip through the window's message queue: the program has
        // handled everything sent to it before this moment.
        DWORD_PTR ignored;
        if (window && SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, TimeoutMs, &ignored) &&
            !WaitsForPaint(window))
            break;
        if (WaitForSingleObject(child.hProcess, 0) == WAIT_OBJECT_0) return Fail("the program ended early", child);
        QueryPerformanceCounter(&shown);
        if (Milliseconds(started, shown, frequency) > TimeoutMs) return Fail("no window shown in time", child);
        Sleep(1);
    }
    QueryPerformanceCounter(&shown);

    FILETIME creation, exit, kernel, user;
    if (!GetProcessTimes(child.hProcess, &creation, &exit, &kernel, &user)) return Fail("GetProcessTimes failed", child);
    const auto hundredNanoseconds = [](FILETIME t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    const double cpuMs = (hundredNanoseconds(kernel) + hundredNanoseconds(user)) / 1e4;

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(child.hProcess, &memory, sizeof memory))
        return Fail("GetProcessMemoryInfo failed", child);

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(child.hProcess, TimeoutMs) != WAIT_OBJECT_0)
        return Fail("the program did not end after WM_CLOSE", child);
    QueryPerformanceCounter(&ended);
    DWORD exitCode = 1;
    GetExitCodeProcess(child.hProcess, &exitCode);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    if (exitCode != 0) {
        std::fprintf(stderr, "startup_probe: the program ended with exit code %lu\n", exitCode);
        return 1;
    }

    std::printf(
        "startup_ms=%.1f created_ms=%.1f cpu_ms=%.1f peak_working_set_kib=%lu peak_pagefile_kib=%lu close_ms=%.1f\n",
        Milliseconds(started, shown, frequency), Milliseconds(started, created, frequency), cpuMs,
                static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024),
                static_cast<unsigned long>(memory.PeakPagefileUsage / 1024), Milliseconds(shown, ended, frequency));
    return 0;
}
