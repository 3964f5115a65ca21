// Stands for a DLL that a web page dropped beside a downloaded program: when
// any process loads it, it appends that process's path to a file beside
// itself, its own path with ".loaded" added, so a test can tell that it ran.
// Built as planted_marker.dll; the end-to-end test copies it as UxTheme.dll.
//
// It exports PlantedMarker, and stubs of the UxTheme functions that a program
// drawing a themed button imports, so that such a program starts with this
// copy as it would with a hostile one (and draws the classic face).
#include <windows.h>

#include <string>

namespace {

void NoteLoad(HINSTANCE self) {
    wchar_t own[MAX_PATH], process[MAX_PATH];
    const DWORD ownLength = GetModuleFileNameW(self, own, MAX_PATH);
    const DWORD processLength = GetModuleFileNameW(nullptr, process, MAX_PATH);
    if (ownLength == 0 || ownLength >= MAX_PATH) return;
    const std::wstring marker = std::wstring(own, ownLength) + L".loaded";
    HANDLE file = CreateFileW(marker.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    char line[3 * MAX_PATH + 2];
    int size = processLength < MAX_PATH ? WideCharToMultiByte(CP_UTF8, 0, process, static_cast<int>(processLength),
                                                              line, 3 * MAX_PATH, nullptr, nullptr)
                                        : 0;
    line[size++] = '\n';
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) NoteLoad(self);
    return TRUE;
}

extern "C" {

__declspec(dllexport) void PlantedMarker() {}

// UxTheme's functions, as if no theme were active. HTHEME is a handle.
__declspec(dllexport) BOOL WINAPI IsAppThemed() { return FALSE; }
__declspec(dllexport) HANDLE WINAPI OpenThemeData(HWND, LPCWSTR) { return nullptr; }
__declspec(dllexport) HRESULT WINAPI CloseThemeData(HANDLE) { return E_HANDLE; }
__declspec(dllexport) BOOL WINAPI IsThemeBackgroundPartiallyTransparent(HANDLE, int, int) { return FALSE; }
__declspec(dllexport) HRESULT WINAPI DrawThemeParentBackground(HWND, HDC, const RECT*) { return E_HANDLE; }
__declspec(dllexport) HRESULT WINAPI DrawThemeBackground(HANDLE, HDC, int, int, const RECT*, const RECT*) {
    return E_HANDLE;
}
__declspec(dllexport) HRESULT WINAPI GetThemeBackgroundContentRect(HANDLE, HDC, int, int, const RECT*, RECT*) {
    return E_HANDLE;
}

}  // extern "C"
