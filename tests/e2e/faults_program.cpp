/*
 * Hands one fault word and a log path to a child process through this process's environment, so an
 * Injection must exist before the program starts, and only one can be in force at a time.
 */
#include "faults_program.h"

#include <fstream>

#include "e2e_support.h"

namespace e2e {

std::wstring FaultsExe() {
    std::wstring path = UnixPathOnZ(Option("faults-exe"));
    if (path.empty()) ADD_FAILURE() << "--faults-exe= is not given";
    return path;
}

Injection::Injection(const wchar_t* word) {
    const std::string work = Option("work-dir");
    EXPECT_FALSE(work.empty()) << "--work-dir= is not given";
    // Process id and word keep logs apart: "font" in process 1234 gives inject-1234-font.txt.
    log_ = UnixPathOnZ(work + "/inject-" + std::to_string(GetCurrentProcessId()) + "-" + Utf8(word) + ".txt");
    // A leftover log would make Failed report calls from an earlier run.
    DeleteFileW(log_.c_str());
    SetEnvironmentVariableW(L"ACCURACY_INJECT", word);
    SetEnvironmentVariableW(L"ACCURACY_INJECT_LOG", log_.c_str());
}

Injection::~Injection() {
    // Null removes the variable, so programs started later inherit no fault.
    SetEnvironmentVariableW(L"ACCURACY_INJECT", nullptr);
    SetEnvironmentVariableW(L"ACCURACY_INJECT_LOG", nullptr);
    DeleteFileW(log_.c_str());
}

std::vector<std::string> Injection::Failed() const {
    // If no log was written, the open fails and the list stays empty.
    std::ifstream in(Utf8(log_));
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
}

}  // namespace e2e
