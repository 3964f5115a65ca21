/*
 * Keeps a map of live handles up to date by routing the executable's calls through wrappers that
 * call the real function first and record its outcome only if it succeeded. Install swaps the
 * wrappers into the import table and saves each displaced address, which the matching wrapper then
 * calls. Now turns the map into totals by kind and adds a fresh count of windows. A leak test
 * calls Install first, then compares the Counts taken before and after the work under test.
 */
#include "object_ledger.h"

#include <uxtheme.h>

#include <cstring>
#include <map>

#include "fault_injection.h"

namespace object_ledger {
namespace {

// Every object this module's code has made and not yet freed, by handle.
std::map<void*, Kind>& Live() {
    static std::map<void*, Kind> live;
    return live;
}

void Made(void* handle, Kind kind) {
    // A null handle means the creation failed, so there is nothing to count. Assignment lets a
    // handle value that the system reuses take its new kind.
    if (handle) Live()[handle] = kind;
}

// An object that the ledger never saw made (a stock object, one made before
// Install) is not counted either way.
void Freed(void* handle) { Live().erase(handle); }

// The real functions, as the import table held them.
decltype(&CreateFontW) realCreateFontW;
decltype(&CreateFontIndirectW) realCreateFontIndirectW;
decltype(&CreateSolidBrush) realCreateSolidBrush;
decltype(&DeleteObject) realDeleteObject;
decltype(&GetDC) realGetDC;
decltype(&ReleaseDC) realReleaseDC;
decltype(&LoadImageW) realLoadImageW;
decltype(&DestroyIcon) realDestroyIcon;
// Install does not fill these two: CountedGetProcAddress sets each one before it hands out the
// wrapper that calls it.
decltype(&OpenThemeData) realOpenThemeData;
decltype(&CloseThemeData) realCloseThemeData;

HFONT WINAPI CountedCreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                                DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                                DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face) {
    const HFONT font = realCreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                       charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face);
    Made(font, Font);
    return font;
}

HFONT WINAPI CountedCreateFontIndirectW(const LOGFONTW* description) {
    const HFONT font = realCreateFontIndirectW(description);
    Made(font, Font);
    return font;
}

HBRUSH WINAPI CountedCreateSolidBrush(COLORREF colour) {
    const HBRUSH brush = realCreateSolidBrush(colour);
    Made(brush, Brush);
    return brush;
}

BOOL WINAPI CountedDeleteObject(HGDIOBJ object) {
    const BOOL deleted = realDeleteObject(object);
    // A failed deletion leaves the object in the ledger, since it still exists.
    if (deleted) Freed(object);
    return deleted;
}

HDC WINAPI CountedGetDC(HWND window) {
    const HDC dc = realGetDC(window);
    Made(dc, DeviceContext);
    return dc;
}

int WINAPI CountedReleaseDC(HWND window, HDC dc) {
    const int released = realReleaseDC(window, dc);
    if (released) Freed(dc);
    return released;
}

// Shared images belong to the system and are never destroyed.
HANDLE WINAPI CountedLoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    const HANDLE image = realLoadImageW(instance, name, type, width, height, flags);
    // Other image types pass through uncounted, as Kind has no entry for them.
    if (type == IMAGE_ICON && !(flags & LR_SHARED)) Made(image, Icon);
    return image;
}

BOOL WINAPI CountedDestroyIcon(HICON icon) {
    const BOOL destroyed = realDestroyIcon(icon);
    if (destroyed) Freed(icon);
    return destroyed;
}

HTHEME WINAPI CountedOpenThemeData(HWND window, LPCWSTR classes) {
    const HTHEME theme = realOpenThemeData(window, classes);
    Made(theme, Theme);
    return theme;
}

HRESULT WINAPI CountedCloseThemeData(HTHEME theme) {
    const HRESULT closed = realCloseThemeData(theme);
    // S_OK is zero, so the plain truth test used for the BOOL results would be wrong here.
    if (SUCCEEDED(closed)) Freed(theme);
    return closed;
}

template <class Function>
FARPROC AsFarProc(Function function) {
    // The step through void (*)() keeps GCC from warning about a cast between unlike function
    // types.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

template <class Function>
void Keep(Function& real, FARPROC found) {
    real = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// The theme functions are looked up at run time (LoadSystemFunction), not
// imported: they are handed out counted.
decltype(&GetProcAddress) realGetProcAddress;
FARPROC WINAPI CountedGetProcAddress(HMODULE module, LPCSTR name) {
    const FARPROC found = realGetProcAddress(module, name);
    // The name may be an ordinal packed into the pointer's low word, which strcmp must not read. A
    // failed lookup stays null, so the caller still sees that the function is absent.
    if (!found || IS_INTRESOURCE(name)) return found;
    if (std::strcmp(name, "OpenThemeData") == 0) {
        Keep(realOpenThemeData, found);
        return AsFarProc(&CountedOpenThemeData);
    }
    if (std::strcmp(name, "CloseThemeData") == 0) {
        Keep(realCloseThemeData, found);
        return AsFarProc(&CountedCloseThemeData);
    }
    return found;
}

template <class Function>
void Replace(std::vector<std::string>& missing, const char* dll, const char* name, Function& real, Function counted) {
    // Replacing twice would save the wrapper as its own real function, and its first call would
    // then recurse without end.
    if (real) return;  // installed already
    void* const previous =
        fault_injection::ReplaceImport(GetModuleHandleW(nullptr), dll, name, reinterpret_cast<void*>(counted));
    // The saved pointer stays null here, so a later Install tries this import again.
    if (!previous) {
        missing.emplace_back(name);
        return;
    }
    real = reinterpret_cast<Function>(previous);
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

BOOL CALLBACK CountWindowAndChildren(HWND window, LPARAM count) {
    CountWindow(window, count);
    // EnumChildWindows already descends to grandchildren, so its callback must be the plain
    // CountWindow. A window with a panel holding one button gives 1 + 2 = 3; passing this function
    // instead would count the button twice.
    EnumChildWindows(window, CountWindow, count);  // every descendant
    return TRUE;
}

}  // namespace

std::string Counts::ToString() const {
    // The order must match Kind, whose values index both this array and live.
    static constexpr const char* names[KindCount] = {"fonts", "brushes", "device contexts", "icons", "themes"};
    std::string text;
    for (int kind = 0; kind < KindCount; ++kind)
        text += std::string(names[kind]) + " " + std::to_string(live[kind]) + ", ";
    return text + "windows " + std::to_string(windows);
}

std::vector<std::string> Install() {
    std::vector<std::string> missing;
    Replace(missing, "gdi32.dll", "CreateFontW", realCreateFontW, &CountedCreateFontW);
    Replace(missing, "gdi32.dll", "CreateFontIndirectW", realCreateFontIndirectW, &CountedCreateFontIndirectW);
    Replace(missing, "gdi32.dll", "CreateSolidBrush", realCreateSolidBrush, &CountedCreateSolidBrush);
    Replace(missing, "gdi32.dll", "DeleteObject", realDeleteObject, &CountedDeleteObject);
    Replace(missing, "user32.dll", "GetDC", realGetDC, &CountedGetDC);
    Replace(missing, "user32.dll", "ReleaseDC", realReleaseDC, &CountedReleaseDC);
    Replace(missing, "user32.dll", "LoadImageW", realLoadImageW, &CountedLoadImageW);
    Replace(missing, "user32.dll", "DestroyIcon", realDestroyIcon, &CountedDestroyIcon);
    // Only lookups made after this replacement return counted theme functions; a pointer fetched
    // earlier bypasses the ledger.
    Replace(missing, "kernel32.dll", "GetProcAddress", realGetProcAddress, &CountedGetProcAddress);
    return missing;
}

Counts Now() {
    Counts counts;
    for (const auto& [handle, kind] : Live()) ++counts.live[kind];
    // This covers the calling thread alone, so call Now on the thread that owns the windows; the
    // handle totals do not depend on the thread.
    EnumThreadWindows(GetCurrentThreadId(), CountWindowAndChildren, reinterpret_cast<LPARAM>(&counts.windows));
    return counts;
}

}  // namespace object_ledger
