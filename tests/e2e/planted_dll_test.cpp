// A DLL dropped beside the program is never loaded. The marker DLL
// (planted_marker_dll.cpp) notes every load in a file beside itself.
//
// End to end: Accuracy.exe copied into a folder of its own, with the marker
// there as UxTheme.dll, is started, used and closed. Wine takes its own
// builtin DLLs first; WINEDLLOVERRIDES "uxtheme=n,b" makes it look for a
// native UxTheme.dll along the search order first, the program's folder
// leading it, which is what Windows does for a DLL that is not a KnownDLL.
// A probe that imports UxTheme.dll shows that the trap works in the run.
// shcore.dll is not planted: under Wine, its own shell32 loads shlwapi,
// which loads shcore, before the program runs; on Windows shcore is a
// KnownDLL from 8.1 on and Windows 7's shlwapi does not import it.
//
// In the test's own process: LoadSystemFunction of a DLL that exists only
// beside the test program finds nothing and loads nothing.
#include <windows.h>

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "app/toolkit/system_function.h"
#include "e2e_support.h"

namespace e2e {
namespace {

const wchar_t MarkerDll[] = L"planted_marker.dll";

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }

// The folder of this test program, where the build puts the marker DLL.
std::wstring TestFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return FolderOf(std::wstring(path, length));
}

// What the marker beside `dll` recorded: one line per process that loaded
// it; empty when none did.
std::string LoadsOf(const std::wstring& dll) {
    std::ifstream in(Utf8(dll + L".loaded"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ForgetLoads(const std::wstring& dll) { DeleteFileW((dll + L".loaded").c_str()); }

std::wstring EnvironmentValue(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

class PlantedDllTest : public CalculatorTest {
protected:
    void SetUp() override {
        const std::string work = Option("work-dir"), script = Option("record-browser");
        ASSERT_FALSE(work.empty() || script.empty()) << "--work-dir= and --record-browser= needed";
        const std::string folder = work + "/planted-" + std::to_string(GetCurrentProcessId());
        folder_ = UnixPathOnZ(folder);
        CreateDirectoryW(folder_.c_str(), nullptr);
        exe_ = folder_ + L"\\Accuracy.exe";
        probe_ = folder_ + L"\\planted_import_probe.exe";
        planted_ = folder_ + L"\\UxTheme.dll";
        ASSERT_TRUE(CopyFileW(AccuracyExe().c_str(), exe_.c_str(), FALSE)) << "copy of Accuracy.exe";
        ASSERT_TRUE(CopyFileW((TestFolder() + L"\\planted_import_probe.exe").c_str(), probe_.c_str(), FALSE));
        ASSERT_TRUE(CopyFileW((TestFolder() + L"\\" + MarkerDll).c_str(), planted_.c_str(), FALSE));
        ForgetLoads(planted_);

        browser_.emplace(folder + "/browser.txt");
        ASSERT_TRUE(browser_->Set()) << "--record-browser= needed";
    }
    void TearDown() override {
        browser_.reset();
        for (const std::wstring& file : {exe_, probe_, planted_, planted_ + L".loaded"}) DeleteFileW(file.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring Recorded() const {
        const std::vector<std::wstring> lines = browser_->Recorded();
        return lines.empty() ? std::wstring() : lines.front();
    }

    std::wstring folder_, exe_, probe_, planted_;
    std::optional<RecordingBrowser> browser_;
};

TEST_F(PlantedDllTest, APlantedUxThemeIsNotLoadedByTheProgram) {
    // Wine reads the overrides from the Unix environment it starts in, so
    // CTest adds this one (tests/windows_tests.cmake); the processes started
    // here inherit it.
    ASSERT_NE(EnvironmentValue(L"WINEDLLOVERRIDES").find(L"uxtheme=n,b"), std::wstring::npos)
        << "WINEDLLOVERRIDES lacks uxtheme=n,b";

    // The trap works here: a program that imports UxTheme.dll gets the copy.
    {
        auto probe = App::Start(probe_);
        ASSERT_TRUE(probe) << "cannot start the probe, error " << GetLastError();
        ASSERT_TRUE(probe->WaitForExit(StartTimeout).has_value());
    }
    ASSERT_NE(LoadsOf(planted_), "") << "the probe did not load the planted UxTheme.dll: the test proves nothing";
    ForgetLoads(planted_);

    auto app = App::Start(exe_);
    ASSERT_TRUE(app) << "cannot start the copy of Accuracy.exe, error " << GetLastError();
    ASSERT_TRUE(app->WaitForForm()) << "no window; planted DLL loaded by: " << LoadsOf(planted_);
    app_ = app.get();

    // A press: the button is drawn (pressed, released) and the results change.
    Fill(form1_id::edReal, L"2");
    Fill(form1_id::edGot, L"3");
    EXPECT_TRUE(NoBox(PressButton()));
    EXPECT_NE(app_->Text(form1_id::edR), L"00.0000");
    // A box: the common controls' task dialog where this system has one.
    auto box = app_->FinishOrCollectBox(app_->SetText(form1_id::edReal, L"2x"));
    ASSERT_TRUE(box) << "no box for a text that is not a number";
    EXPECT_EQ(box->text, BadText) << Show(box->text);
    EXPECT_EQ(box->kind, PlainMessageKindFor(exe_)) << ToString(box->kind);
    // The link: the shell and the browser.
    const Box label = ClientBox(app_->Control(form1_id::Label6));
    app_->PostMouseClick(form1_id::Label6, {label.width / 2, label.height / 2}, {label.width / 2, label.height / 2});
    EXPECT_TRUE(WaitFor([&] { return !Recorded().empty(); })) << "the browser command was not run";

    for (HWND b : app_->Boxes()) app_->CloseBox(b);
    app_->PostToForm(WM_CLOSE);
    EXPECT_EQ(app_->WaitForExit(), std::optional<DWORD>(0));
    app_ = nullptr;
    EXPECT_EQ(LoadsOf(planted_), "") << "the planted UxTheme.dll was loaded";
}

// Last in this program: it ends by loading the marker into this process.
TEST(SystemFolderLoadTest, ADllOnlyBesideTheProgramIsNeitherFoundNorLoaded) {
    const std::wstring besideUs = TestFolder() + L"\\" + MarkerDll;
    ASSERT_NE(GetFileAttributesW(besideUs.c_str()), INVALID_FILE_ATTRIBUTES) << "the build puts it beside us";
    ForgetLoads(besideUs);

    const struct {
        SystemFolderLoad how;
        const char* name;
    } ways[] = {{SystemFolderLoad::SearchFlag, "search flag"}, {SystemFolderLoad::WholePath, "whole path"}};
    for (const auto& way : ways) {
        EXPECT_EQ(LoadSystemLibrary(MarkerDll, way.how), nullptr) << way.name;
        // A system DLL this program does not import is found the same way.
        EXPECT_NE(LoadSystemLibrary(L"version.dll", way.how), nullptr) << way.name;
    }
    EXPECT_EQ(SupportedSystemFolderLoad(), SystemFolderLoad::SearchFlag) << "Wine has the search flags";
    EXPECT_EQ(LoadSystemFunction<void (*)()>(MarkerDll, "PlantedMarker"), nullptr);
    EXPECT_NE(LoadSystemFunction<void (*)()>(L"uxtheme.dll", "OpenThemeData"), nullptr);

    // After the program's first step, even a plain load by bare name skips
    // our folder.
    EXPECT_TRUE(RestrictDllSearchToSystemFolder()) << "Wine has SetDefaultDllDirectories";
    const HMODULE byBareName = LoadLibraryW(MarkerDll);
    EXPECT_EQ(byBareName, nullptr);

    EXPECT_EQ(GetModuleHandleW(MarkerDll), nullptr);
    EXPECT_EQ(LoadsOf(besideUs), "");

    // With our folder searched again, the same bare name finds the marker and
    // the marker notes it: the checks above could fail.
    ASSERT_TRUE(SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
    const HMODULE planted = LoadLibraryW(MarkerDll);
    EXPECT_NE(planted, nullptr);
    EXPECT_NE(GetProcAddress(planted, "PlantedMarker"), nullptr);
    EXPECT_NE(LoadsOf(besideUs), "");
    ForgetLoads(besideUs);
}

}  // namespace
}  // namespace e2e
