#include <windows.h>

#include <cstdint>

#include "app/application.h"
#include "app/application_title.h"
#include "app/box_texts.h"
#include "app/fp_environment.h"
#include "app/message_boxes.h"
#include "app/modal_scope.h"
#include "app/resource_ids.h"
#include "app/resource_texts.h"
#include "app/wide_text.h"

namespace {

std::u16string Utf16Of(const std::string& utf8) {
    const std::wstring wide = WideFromUtf8(utf8);
    return std::u16string(AsUtf16(wide));
}

// The thread's active window, else the last active pop-up of the application
// window, else that window itself.
HWND FaultBoxOwner() {
    if (HWND active = GetActiveWindow()) return active;
    if (HWND application = ApplicationWindow()) return GetLastActivePopup(application);
    return nullptr;
}

// While the box is open, the hidden application window sits in the middle of
// the owner's monitor when the owner is on another monitor than it.
class ApplicationWindowOnOwnerMonitor {
public:
    explicit ApplicationWindowOnOwnerMonitor(HWND owner) : window_(ApplicationWindow()) {
        if (!window_ || !owner || owner == window_) return;
        const HMONITOR ownerMonitor = MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST);
        if (ownerMonitor == MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST)) return;
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(ownerMonitor, &info);
        GetWindowRect(window_, &saved_);
        const POINT corner = CentreIn(info.rcMonitor, saved_.right - saved_.left, saved_.bottom - saved_.top);
        MoveTo(corner.x, corner.y);
        moved_ = true;
    }
    ~ApplicationWindowOnOwnerMonitor() {
        if (moved_ && IsWindow(window_)) MoveTo(saved_.left, saved_.top);
    }
    ApplicationWindowOnOwnerMonitor(const ApplicationWindowOnOwnerMonitor&) = delete;
    ApplicationWindowOnOwnerMonitor& operator=(const ApplicationWindowOnOwnerMonitor&) = delete;

private:
    void MoveTo(int x, int y) const {
        SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND window_;
    RECT saved_{};
    bool moved_ = false;
};

std::wstring FileNameOnly(const wchar_t* path) {
    std::wstring name(path);
    if (const auto slash = name.rfind(L'\\'); slash != std::wstring::npos) name.erase(0, slash + 1);
    return name;
}

}  // namespace

void ReportFault(const void*, const Exception& error) {
    // Release a pressed button or a drag before the box takes the input.
    if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
    const std::u16string text = WithClosingPoint(Utf16Of(error.Message()));
    const HWND owner = FaultBoxOwner();
    ApplicationWindowOnOwnerMonitor placement(owner);
    ModalScope modal(owner);
    GuardedSystemCall guard;
    MessageBoxW(owner, AsWide(text.c_str()), ApplicationTitle().c_str(), MB_OK | MB_ICONERROR);
}

int ReportFatalFault(const Exception& error, const void* address) {
    // The module that holds the address, with the address relative to its
    // load address; for an address outside every module, the executable.
    wchar_t path[MAX_PATH] = L"";
    std::uintptr_t relative = reinterpret_cast<std::uintptr_t>(address) - 0x1000;
    MEMORY_BASIC_INFORMATION memory{};
    if (VirtualQuery(address, &memory, sizeof memory) == sizeof memory && memory.State == MEM_COMMIT &&
        memory.AllocationBase &&
        GetModuleFileNameW(static_cast<HMODULE>(memory.AllocationBase), path, MAX_PATH) != 0) {
        relative = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(memory.AllocationBase);
    } else {
        GetModuleFileNameW(nullptr, path, MAX_PATH);
    }
    const std::wstring module = FileNameOnly(path);
    const std::u16string message = Utf16Of(error.Message());
    const std::u16string point = !message.empty() && message.back() != u'.' ? u"." : u"";
    const std::wstring format = LoadText(IDS_FATAL_FAULT_FORMAT);
    const std::u16string text =
        FillFormat(AsUtf16(format), {Utf16Of(error.ClassName()), AsUtf16(module),
                                     HexAddress(static_cast<std::uint32_t>(relative)), message, point});
    const std::wstring caption = LoadText(IDS_APPLICATION_ERROR);
    GuardedSystemCall guard;
    MessageBoxW(nullptr, AsWide(text.c_str()), caption.c_str(), MB_TASKMODAL | MB_ICONERROR);
    return 1;
}
