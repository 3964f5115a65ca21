// The program's entry point: the run-time services in their fixed order,
// then the program's own five steps.
#include <windows.h>

#include "app/application.h"
#include "app/core/exception.h"
#include "app/core/fp_environment.h"
#include "app/core/unit_check.h"
#include "app/fault_boxes.h"
#include "app/locale_formats.h"
#include "app/toolkit/caught_faults.h"
#include "app/toolkit/system_function.h"
#include "app/toolkit/wide_text.h"
#include "uMain/uMain.h"

namespace {

int ProgramSteps();

// Where a fault of start-up arose: where the window side raised it, else
// somewhere in these steps.
const void* StartUpFaultAddress() {
    return LastRaiseAddress ? LastRaiseAddress : reinterpret_cast<const void*>(&ProgramSteps);
}

// A fault that escapes start-up ends in the fatal-fault box and exit code 1;
// the services started so far end on the way out.
template <class Body>
int WithFatalFaultReport(Body&& body) {
    return CatchAnyFault(body, [](const Exception& error) { return ReportFatalFault(error, StartUpFaultAddress()); });
}

int ProgramSteps() {
    return WithFatalFaultReport([] {
        ReadFormatSettings();
        Application application;
        SetFaultReporter(&ReportFault);
        return WithFatalFaultReport([&] {
            application.Initialize();
            application.SetMainFormOnTaskbar(true);
            application.CreateForm(Form1);
            application.Run();
            return 0;
        });
    });
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything can load a DLL by name: a DLL dropped beside the
    // program (a Downloads folder) is never taken for a system one.
    RestrictDllSearchToSystemFolder();
    // Nothing else runs before the floating-point environment is set.
    StartFloatingPointEnvironment();
    // Every digit the window shows rests on a real x87 unit. An emulated one
    // that rounds or reports otherwise is named, as the entry point names a
    // processor without SSE2, and the program ends before its window.
    if (const unsigned lacks = ArithmeticUnitLacks()) {
        GuardedSystemCall box;
        MessageBoxW(nullptr, AsWide(ArithmeticUnitText(lacks).c_str()), L"Accuracy",
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
        return 1;
    }
    return ProgramSteps();
}
