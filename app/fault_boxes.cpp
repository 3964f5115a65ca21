/*
 * Shows a fault to the user in a system message box, in two ways. ReportFault runs while the
 * program lives: it ends any mouse capture, picks an owner and holds several scopes around the
 * box. ReportFatalFault needs no window of the program: it works out which module the fault's
 * address lies in, shows that without an owner and hands back the exit code.
 */
#include "app/fault_boxes.h"

#include <windows.h>

#include <cstdint>

#include "app/application.h"
#include "app/application_title.h"
#include "app/core/box_texts.h"
#include "app/core/fp_environment.h"
#include "app/core/utf_text.h"
#include "app/toolkit/modal_scope.h"
#include "app/toolkit/monitor_geometry.h"
#include "app/toolkit/resource_ids.h"
#include "app/toolkit/resource_texts.h"
#include "app/toolkit/wide_text.h"

namespace {

// While the box is open, the hidden application window sits in the middle of
// the owner's monitor when the owner is on another monitor than it.
class ApplicationWindowOnOwnerMonitor {
public:
    explicit ApplicationWindowOnOwnerMonitor(HWND owner) : window_(ApplicationWindow()) {
        // On each early return moved_ stays false, and the destructor then leaves the window
        // alone.
        if (!window_ || !owner || owner == window_) return;
        const HMONITOR ownerMonitor = MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST);
        if (ownerMonitor == MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST)) return;
        MONITORINFO info{};
        // GetMonitorInfoW needs the size filled in beforehand.
        info.cbSize = sizeof info;
        GetMonitorInfoW(ownerMonitor, &info);
        // Serves twice: its size centres the window now, its corner is where the destructor puts
        // it back.
        GetWindowRect(window_, &saved_);
        const POINT corner = CentreIn(info.rcMonitor, saved_.right - saved_.left, saved_.bottom - saved_.top);
        MoveTo(corner.x, corner.y);
        moved_ = true;
    }
    ~ApplicationWindowOnOwnerMonitor() {
        // The box runs a message loop, during which the window may have been destroyed.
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

}  // namespace

void ReportFault(const void*, const Exception& error) {
    // Release a pressed button or a drag before the box takes the input.
    if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
    const std::u16string text = WithClosingPoint(Utf16FromUtf8(error.Message()));
    const HWND owner = BoxOwner(nullptr);
    // The scopes end in reverse order: the guard, then the modal scope, which enables the windows
    // again, and last this one, which moves the application window back.
    ApplicationWindowOnOwnerMonitor placement(owner);
    ModalScope modal(owner);
    GuardedSystemCall guard;
    MessageBoxW(owner, AsWide(text.c_str()), AsWide(ApplicationTitle().c_str()), MB_OK | MB_ICONERROR);
}

int ReportFatalFault(const Exception& error, const void* address) {
    // The module that holds the address, with the address relative to its
    // load address; for an address outside every module, the executable.
    char16_t path[MAX_PATH] = u"";
    std::uintptr_t relative = reinterpret_cast<std::uintptr_t>(address) - 0x1000;
    MEMORY_BASIC_INFORMATION memory{};
    // For a loaded module the allocation base is its load address and also its HMODULE. Committed
    // memory of no module, such as the heap, makes GetModuleFileNameW return 0 and takes the other
    // branch.
    if (VirtualQuery(address, &memory, sizeof memory) == sizeof memory && memory.State == MEM_COMMIT &&
        memory.AllocationBase &&
        GetModuleFileNameW(static_cast<HMODULE>(memory.AllocationBase), AsWide(path), MAX_PATH) != 0) {
        // Address 0x403A10 in a module loaded at 0x400000 gives 0x3A10.
        relative = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(memory.AllocationBase);
    } else {
        GetModuleFileNameW(nullptr, AsWide(path), MAX_PATH);
    }
    const std::u16string text =
        FatalFaultText(LoadText(IDS_FATAL_FAULT_FORMAT), Utf16FromUtf8(error.ClassName()), FileNameOf(path),
                       static_cast<std::uint32_t>(relative), Utf16FromUtf8(error.Message()));
    const std::u16string caption = LoadText(IDS_APPLICATION_ERROR);
    GuardedSystemCall guard;
    // With no owner to disable, MB_TASKMODAL is what keeps the thread's other top-level windows
    // from taking input.
    MessageBoxW(nullptr, AsWide(text.c_str()), AsWide(caption.c_str()), MB_TASKMODAL | MB_ICONERROR);
    return 1;
}
