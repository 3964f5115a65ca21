// A fault that escapes a handler ends in the catching frame of every window
// procedure (CatchFaults). The code that raised it may have left the x87 unit
// as it should never stay: another control word, a flag pending. Under the
// calculator's word a pending zero-divide flag is unmasked, and the next
// waiting x87 instruction would trap far from its cause. So the frame puts
// back the program's own word and clears the flags before it reports.
#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/exception.h"
#include "app/core/fp_environment.h"
#include "app/toolkit/caught_faults.h"

namespace {

// The word MSVC's run time starts with: double precision, every fault masked.
constexpr std::uint16_t ForeignControlWord = 0x027F;

std::uint16_t WordWithoutReservedBit() { return ReadControlWord() & ~X87ReservedControlBit; }

// As foreign code may: its own word loaded behind the environment's back,
// then 1/0 with the fault masked, which leaves the zero-divide flag raised.
void LeaveTheUnitDirty() {
    std::uint16_t word = ForeignControlWord;
    __asm__ __volatile__("fldcw %0" : : "m"(word));
    __asm__ __volatile__("fld1\n\tfldz\n\tfdivrp\n\tfstp %%st(0)" : : : "st", "st(1)");
}

struct Report {
    std::string text;
    std::uint16_t word;   // the control word the reporter ran under
    std::uint16_t flags;  // and the flags then
};
std::vector<Report> reports;

void RecordReport(const void*, const Exception& error) {
    reports.push_back({std::string(error.ClassName()) + ": " + error.Message(), WordWithoutReservedBit(),
                       static_cast<std::uint16_t>(ReadStatusWord() & X87ExceptionFlags)});
}

TEST(CaughtFaultTest, LeavesTheProgramsWordAndNoFlagWhateverRaisedTheFault) {
    const struct {
        const char* name;
        void (*raise)();
        const char* reported;
    } cases[] = {
        {"the program's own", [] { throw EOSError("planted"); }, "EOSError: planted"},
        {"out of memory", [] { throw std::bad_alloc(); }, "EOutOfMemory: Out of memory"},
        {"another std::exception", [] { throw std::runtime_error("planted"); }, "Exception: planted"},
        {"not an exception", [] { throw 7; }, "Exception: Unknown fault"},
    };
    SetFaultReporter(&RecordReport);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // Seen dirty first, so that a clean unit afterwards is the frame's work.
        const int result = CatchFaults(nullptr, -1, [&] {
            LeaveTheUnitDirty();
            EXPECT_EQ(ForeignControlWord, ReadControlWord());
            EXPECT_EQ(X87ZeroDivide, ReadStatusWord() & X87ExceptionFlags);
            c.raise();
            return 0;
        });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(CalculatorControlWord, WordWithoutReservedBit());
        EXPECT_EQ(0, ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].text, c.reported);
        EXPECT_EQ(reports[0].word, CalculatorControlWord) << "reported before the reset";
        EXPECT_EQ(reports[0].flags, 0);
    }
    SetFaultReporter(nullptr);
    ResetFloatingPointUnit();
}

}  // namespace
