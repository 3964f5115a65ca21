// The programs' entry point, before the C run-time starts. The build lets
// the compiler use SSE2 in every other file (double and float are kept off
// the x87 unit, which runs under the calculator's trapping control word), so
// on a processor without SSE2 (a Pentium III or Athlon XP, which Windows
// Vista and 7 still run on) the program would die of an illegal instruction
// at the first one. This file alone is compiled without SSE and runs before
// any other code of ours: there it says what is missing and ends.
#include <windows.h>

extern "C" int WinMainCRTStartup();  // mingw-w64's entry of a GUI program

namespace {

constexpr wchar_t NoSse2Text[] =
    L"Для работы программы нужен процессор с набором команд SSE2 "
    L"(Intel Pentium 4, AMD Athlon 64 или новее).";
constexpr UINT NoSse2BoxStyle = MB_OK | MB_ICONERROR | MB_SETFOREGROUND;

}  // namespace

extern "C" int AccuracyEntry() {
    // A coverage build's counts are written at the C run-time's exit, and
    // the way without SSE2 ends before that run-time has started.
    if (!IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE)) {  // no counts: taken before the C run-time
        MessageBoxW(nullptr, NoSse2Text, L"Accuracy", NoSse2BoxStyle);   // no counts: before the C run-time
        ExitProcess(1);                                                  // no counts: before the C run-time
    }
    return WinMainCRTStartup();
}
