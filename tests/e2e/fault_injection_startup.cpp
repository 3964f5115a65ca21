// Linked into AccuracyFaults only: before WinMain runs, makes the system
// calls named by ACCURACY_INJECT fail as the system would let them fail.
//
//   com         CoInitializeEx gives E_FAIL, OleInitialize E_OUTOFMEMORY
//   font        CreateFontW gives no font
//   control     CreateWindowExW makes no window of the class EDIT
//   mainwindow  CreateWindowExW makes no window of the class TForm1
//   shell       ShellExecuteW gives SE_ERR_FNF
//   notaskdialog
//               GetProcAddress finds no TaskDialogIndirect, as in common
//               controls before version 6; every other export is found
//   nosse2      IsProcessorFeaturePresent says the processor has no SSE2;
//               set before the program's entry point, which asks first
//   x87nozerodivide
//               the x87 unit takes the calculator's word with the
//               zero-divide condition masked, as an emulator that ignores
//               that mask does: the word that every reset loads
//
// One word. A word it does not know, or an import the program does not
// have, ends the process with code 97 before any window, so a test of a
// seam that was never set cannot pass.
#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>

#include <string>

#include "app/core/fp_environment.h"
#include "fault_injection.h"

namespace {

using CreateWindowExWFunction = HWND(WINAPI*)(DWORD, LPCWSTR, LPCWSTR, DWORD, int, int, int, int, HWND, HMENU,
                                              HINSTANCE, LPVOID);
CreateWindowExWFunction realCreateWindowExW = nullptr;
const wchar_t* failedWindowClass = nullptr;

HRESULT WINAPI FailingCoInitializeEx(LPVOID, DWORD) {
    fault_injection::NoteInjected("CoInitializeEx");
    return E_FAIL;
}

HRESULT WINAPI FailingOleInitialize(LPVOID) {
    fault_injection::NoteInjected("OleInitialize");
    return E_OUTOFMEMORY;
}

HFONT WINAPI FailingCreateFontW(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                LPCWSTR) {
    fault_injection::NoteInjected("CreateFontW");
    return nullptr;
}

HWND WINAPI SelectivelyFailingCreateWindowExW(DWORD extendedStyle, LPCWSTR windowClass, LPCWSTR name, DWORD style,
                                              int x, int y, int width, int height, HWND parent, HMENU menu,
                                              HINSTANCE instance, LPVOID parameter) {
    // A class may be given as an atom, which is never one of ours by name.
    if (!IS_INTRESOURCE(windowClass) && _wcsicmp(windowClass, failedWindowClass) == 0) {
        fault_injection::NoteInjected("CreateWindowExW");
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return realCreateWindowExW(extendedStyle, windowClass, name, style, x, y, width, height, parent, menu, instance,
                               parameter);
}

HINSTANCE WINAPI FailingShellExecuteW(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT) {
    fault_injection::NoteInjected("ShellExecuteW");
    SetLastError(ERROR_FILE_NOT_FOUND);
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_FNF));
}

using GetProcAddressFunction = FARPROC(WINAPI*)(HMODULE, LPCSTR);
GetProcAddressFunction realGetProcAddress = nullptr;

FARPROC WINAPI GetProcAddressWithoutTaskDialog(HMODULE module, LPCSTR name) {
    // An export asked for by ordinal has no name to compare.
    if (!IS_INTRESOURCE(name) && lstrcmpA(name, "TaskDialogIndirect") == 0) {
        fault_injection::NoteInjected("GetProcAddress");
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return realGetProcAddress(module, name);
}

void Replace(const char* dll, const char* function, void* replacement, void** previous = nullptr) {
    void* const was = fault_injection::ReplaceImport(GetModuleHandleW(nullptr), dll, function, replacement);
    if (!was) ExitProcess(97);
    if (previous) *previous = was;
}

template <class Function>
void* Address(Function function) {
    return reinterpret_cast<void*>(function);
}

void Inject(const std::wstring& word) {
    if (word == L"com") {
        Replace("ole32.dll", "CoInitializeEx", Address(&FailingCoInitializeEx));
        Replace("ole32.dll", "OleInitialize", Address(&FailingOleInitialize));
    } else if (word == L"font") {
        Replace("gdi32.dll", "CreateFontW", Address(&FailingCreateFontW));
    } else if (word == L"control" || word == L"mainwindow") {
        failedWindowClass = word == L"control" ? L"EDIT" : L"TForm1";
        void* real = nullptr;
        Replace("user32.dll", "CreateWindowExW", Address(&SelectivelyFailingCreateWindowExW), &real);
        realCreateWindowExW = reinterpret_cast<CreateWindowExWFunction>(real);
    } else if (word == L"shell") {
        Replace("shell32.dll", "ShellExecuteW", Address(&FailingShellExecuteW));
    } else if (word == L"x87nozerodivide") {
        fault_injection::NoteInjected("DefaultControlWord");
        DefaultControlWord = CalculatorControlWord | X87ZeroDivide;
    } else if (word == L"notaskdialog") {
        void* real = nullptr;
        Replace("kernel32.dll", "GetProcAddress", Address(&GetProcAddressWithoutTaskDialog), &real);
        realGetProcAddress = reinterpret_cast<GetProcAddressFunction>(real);
    } else {
        ExitProcess(97);
    }
}

BOOL WINAPI NoSse2IsProcessorFeaturePresent(DWORD feature) {
    fault_injection::NoteInjected("IsProcessorFeaturePresent");
    return feature == PF_XMMI64_INSTRUCTIONS_AVAILABLE ? FALSE : IsProcessorFeaturePresent(feature);
}

// The word of ACCURACY_INJECT, with plain calls only (the TLS callback runs
// before the run-time): empty when it is unset; a word too long for any case
// ends the process with code 97.
struct InjectWord {
    wchar_t text[32] = {};
    InjectWord() {
        const DWORD length = GetEnvironmentVariableW(L"ACCURACY_INJECT", text, 32);
        if (length >= 32) ExitProcess(97);
    }
    bool Empty() const { return text[0] == L'\0'; }
};

// Windows calls an executable's TLS callbacks before its entry point, where
// the processor check runs before the C run-time. Any other word is left to
// Inject.
void NTAPI InjectBeforeEntry(PVOID, DWORD reason, PVOID) {
    if (reason != DLL_PROCESS_ATTACH) return;
    if (lstrcmpW(InjectWord().text, L"nosse2") == 0)
        Replace("kernel32.dll", "IsProcessorFeaturePresent", Address(&NoSse2IsProcessorFeaturePresent));
}

// Runs among the static initialisers, before WinMain. With "nosse2" the
// program must have ended before this: the word is unknown here (97).
[[maybe_unused]] const bool injected = [] {
    const InjectWord word;
    if (word.Empty()) return false;
    Inject(word.text);
    return true;
}();

}  // namespace

// Between the run-time's first and last TLS callback (.CRT$XLA, .CRT$XLZ).
extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK accuracyInjectBeforeEntry =
    &InjectBeforeEntry;
