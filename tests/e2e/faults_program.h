// AccuracyFaults driven from outside: the program with the system call
// named by ACCURACY_INJECT failing (fault_injection_startup.cpp).
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Its path on Wine's drive Z: (--faults-exe=); a missing one fails the test.
std::wstring FaultsExe();

// The variables set in this process while one AccuracyFaults starts: the
// new process takes this one's environment.
class Injection {
public:
    explicit Injection(const wchar_t* word);
    ~Injection();
    Injection(const Injection&) = delete;
    Injection& operator=(const Injection&) = delete;

    // The calls that were made to fail, in their order.
    std::vector<std::string> Failed() const;

private:
    std::wstring log_;
};

}  // namespace e2e
