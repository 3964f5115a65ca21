// GoogleTest's result printer, minus its note to a debugger.
//
// On Windows the default printer also hands every failure to
// OutputDebugStringA, which raises a first-chance exception for a debugger
// to see. Under Wine on qemu's user-mode emulation that exception can kill
// the test program ("qemu: uncaught target signal 11") right after the
// failure is printed, losing the rest of the run. This printer forwards
// every event to the default one but prints failures itself.
#pragma once

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class PlainResultPrinter : public ::testing::TestEventListener {
public:
    explicit PlainResultPrinter(::testing::TestEventListener* inner) : inner_(inner) {}

    // Swaps the default printer of the running program for this one.
    static void Install() {
        auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
        listeners.Append(new PlainResultPrinter(listeners.Release(listeners.default_result_printer())));
    }

    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.type() == ::testing::TestPartResult::kSuccess) return;
        const char* kind = result.type() == ::testing::TestPartResult::kSkip ? "Skipped" : "Failure";
        std::printf("%s:%d: %s\n%s\n", result.file_name() ? result.file_name() : "unknown file", result.line_number(),
                    kind, result.message());
        std::fflush(stdout);
    }

    void OnTestProgramStart(const ::testing::UnitTest& u) override { inner_->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int i) override { inner_->OnTestIterationStart(u, i); }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override { inner_->OnEnvironmentsSetUpStart(u); }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override { inner_->OnEnvironmentsSetUpEnd(u); }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { inner_->OnTestSuiteStart(s); }
    void OnTestCaseStart(const ::testing::TestCase& s) override { inner_->OnTestCaseStart(s); }
    void OnTestStart(const ::testing::TestInfo& t) override { inner_->OnTestStart(t); }
    void OnTestDisabled(const ::testing::TestInfo& t) override { inner_->OnTestDisabled(t); }
    void OnTestEnd(const ::testing::TestInfo& t) override { inner_->OnTestEnd(t); }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { inner_->OnTestSuiteEnd(s); }
    void OnTestCaseEnd(const ::testing::TestCase& s) override { inner_->OnTestCaseEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override { inner_->OnEnvironmentsTearDownStart(u); }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override { inner_->OnEnvironmentsTearDownEnd(u); }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override { inner_->OnTestIterationEnd(u, i); }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override { inner_->OnTestProgramEnd(u); }

private:
    std::unique_ptr<::testing::TestEventListener> inner_;
};

}  // namespace testing_support
