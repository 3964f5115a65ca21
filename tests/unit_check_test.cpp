// The start-up check of the x87 unit: a real unit lacks nothing, and a unit
// that rounds, underflows or reports otherwise is named for what it lacks.
// Such units are made here from this one by the word that the program's
// resets load (DefaultControlWord), as an emulator that ignores a mask or
// the precision field would behave; tests/unit_check_valgrind.sh meets a
// truly emulated one.
#include "app/core/unit_check.h"

#include "app/core/extended_ops.h"
#include "extended_testing.h"

namespace {

void ExpectUnitResetTo(std::uint16_t word) {
    EXPECT_EQ(word | X87ReservedControlBit, ReadControlWord() | X87ReservedControlBit);
    EXPECT_EQ(0, ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary));
}

TEST(ArithmeticUnitCheck, TheRealUnitLacksNothingAndIsLeftReset) {
    EXPECT_EQ(0u, ArithmeticUnitLacks());
    ExpectUnitResetTo(CalculatorControlWord);
}

// The program's word as an emulated unit would take it: loaded, and loaded
// again by every reset; the calculator's word comes back at the end.
class UnitUnderWord {
public:
    explicit UnitUnderWord(std::uint16_t word) {
        DefaultControlWord = word;
        ResetFloatingPointUnit();
    }
    ~UnitUnderWord() {
        DefaultControlWord = CalculatorControlWord;
        ResetFloatingPointUnit();
    }
    UnitUnderWord(const UnitUnderWord&) = delete;
    UnitUnderWord& operator=(const UnitUnderWord&) = delete;
};

TEST(ArithmeticUnitCheck, NamesWhatAUnitOfAnotherWordLacks) {
    const struct {
        std::uint16_t word;
        unsigned lacks;
        const char* unit;
    } cases[] = {
        {0x1232, NoSignificand64 | NoTiesToEven, "53-bit significand, as doubles"},
        {0x1032, NoSignificand64 | NoTiesToEven, "24-bit significand"},
        {0x1F32, NoTiesToEven, "truncation"},
        {0x1B32, NoTiesToEven, "rounding up"},
        {0x1732, NoTiesToEven, "rounding down"},
        {0x1336, NoZeroDivideFault, "zero-divide left masked"},
        {0x1333, NoInvalidFault, "invalid operation left masked"},
        {0x133A, NoOverflowFault, "overflow left masked"},
        {0x133F, NoZeroDivideFault | NoInvalidFault | NoOverflowFault, "every condition masked"},
    };
    // No word here stands for a unit without denormals: unmasking the
    // underflow would, on a real unit, but qemu's raises no underflow for
    // an exact tiny result. valgrind's unit lacks them (unit_check_valgrind).
    for (const auto& c : cases) {
        UnitUnderWord unit(c.word);
        EXPECT_EQ(c.lacks, ArithmeticUnitLacks()) << c.unit;
        ExpectUnitResetTo(c.word);
    }
}

// A fault of another kind than the one asked for is no report of it. With
// the overflow masked and the inexact condition unmasked, largest * 100
// gives infinity, inexact, and so the invalid-operation fault; the ties
// round, and fault the same way.
TEST(ArithmeticUnitCheck, AFaultOfAnotherKindIsALack) {
    UnitUnderWord unit((CalculatorControlWord | X87Overflow) & ~X87Inexact);
    EXPECT_EQ(NoTiesToEven | NoOverflowFault, ArithmeticUnitLacks());
}

TEST(ArithmeticUnitCheck, NamesEachLackForTheLog) {
    const struct {
        UnitLack lack;
        const char* name;
    } cases[] = {
        {NoSignificand64, "Significand64"},     {NoTiesToEven, "TiesToEven"},     {NoDenormals, "Denormals"},
        {NoZeroDivideFault, "ZeroDivideFault"}, {NoInvalidFault, "InvalidFault"}, {NoOverflowFault, "OverflowFault"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.name, UnitLackName(c.lack));
    EXPECT_STREQ("", UnitLackName(static_cast<UnitLack>(NoSignificand64 | NoTiesToEven)));
    EXPECT_STREQ("", UnitLackName(static_cast<UnitLack>(0)));
}

TEST(ArithmeticUnitCheck, TheBoxNamesEachLackOnItsOwnLine) {
    EXPECT_EQ(u"Арифметический сопроцессор x87 этого компьютера работает не так, как настоящий "
              u"(вероятно, он эмулируется). Ему недостаёт:\n"
              u"\u2022 сигнала о делении на ноль\n"
              u"За результаты программы на этом компьютере нельзя ручаться.",
              ArithmeticUnitText(NoZeroDivideFault));
    const std::u16string every = ArithmeticUnitText(EveryUnitLack);
    for (const char16_t* line : {u"\n\u2022 64-разрядной мантиссы\n", u"\n\u2022 округления половины к чётному\n",
                                 u"\n\u2022 денормализованных чисел\n", u"\n\u2022 сигнала о делении на ноль\n",
                                 u"\n\u2022 сигнала о недопустимой операции\n", u"\n\u2022 сигнала о переполнении\n"})
        EXPECT_NE(std::u16string::npos, every.find(line)) << Shown(line);
}

}  // namespace
