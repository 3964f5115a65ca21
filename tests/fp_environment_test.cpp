// The floating-point environment: the control word, what each operation of
// the calculator meets under it, and that a fault leaves the unit clean.
#include "app/core/fp_environment.h"

#include "app/core/extended_ops.h"
#include "extended_testing.h"

namespace {

std::uint16_t ControlWordWithoutReservedBit() { return ReadControlWord() & ~X87ReservedControlBit; }

// The tag word of the x87 environment: 0xFFFF when the register stack is empty.
std::uint16_t TagWord() {
    std::uint16_t environment[14];  // 32-bit protected-mode layout
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "=m"(environment));
    return environment[4];
}

void ExpectCleanUnit() {
    EXPECT_EQ(CalculatorControlWord, ControlWordWithoutReservedBit());
    EXPECT_EQ(0, ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary));
    EXPECT_EQ(0xFFFF, TagWord());
}

TEST(FloatingPointEnvironment, StartsWithTheCalculatorWord) {
    EXPECT_EQ(0x1332, ControlWordWithoutReservedBit());
    EXPECT_EQ(0x1332, DefaultControlWord);
}

TEST(FloatingPointEnvironment, FaultsCarryTheirKindAndMessage) {
    EXPECT_FAULT(Divide(1, 0.0L), EZeroDivide, "Floating point division by zero");
    EXPECT_FAULT(Divide(-1, -0.0L), EZeroDivide, "Floating point division by zero");
    EXPECT_FAULT(Divide(0.0L, 0.0L), EInvalidOp, "Invalid floating point operation");
    EXPECT_FAULT(Divide(-0.0L, 0.0L), EInvalidOp, "Invalid floating point operation");
    EXPECT_FAULT(Subtract(PositiveInfinity(), PositiveInfinity()), EInvalidOp, "Invalid floating point operation");
    EXPECT_FAULT(Divide(PositiveInfinity(), PositiveInfinity()), EInvalidOp, "Invalid floating point operation");
    EXPECT_FAULT(Multiply(LargestExtended(), 100), EOverflow, "Floating point overflow");
    EXPECT_FAULT(Add(LargestExtended(), LargestExtended()), EOverflow, "Floating point overflow");
    EXPECT_FAULT(CompareEqual(ExtendedFromBits(0x7FFF, 0xC000000000000000ull), 1), EInvalidOp,
                 "Invalid floating point operation");
}

TEST(FloatingPointEnvironment, FaultLeavesTheUnitResetAndTheNextOperationRight) {
    EXPECT_FAULT(Divide(5, 0.0L), EZeroDivide, "Floating point division by zero");
    ExpectCleanUnit();
    EXPECT_FAULT(Multiply(LargestExtended(), 100), EOverflow, "Floating point overflow");
    ExpectCleanUnit();
    EXPECT_SAME_EXTENDED(25.0L, Multiply(Divide(AbsoluteValue(Subtract(5, 4)), 4), 100));
}

TEST(FloatingPointEnvironment, MaskedConditionsGiveTheirDefaultResults) {
    EXPECT_SAME_EXTENDED(PositiveInfinity(), Divide(PositiveInfinity(), 0.0L));
    EXPECT_SAME_EXTENDED(NegativeInfinity(), Divide(PositiveInfinity(), -0.0L));
    EXPECT_SAME_EXTENDED(PositiveInfinity(), Divide(PositiveInfinity(), 7));
    // The smallest normal divided by 10 is a denormal; using it raises nothing.
    const Extended denormal = Divide(0x1p-16382L, 10);
    EXPECT_EQ(0, BitsOf(denormal).biasedExponent());
    EXPECT_NE(0u, BitsOf(denormal).significand);
    EXPECT_SAME_EXTENDED(Add(denormal, denormal), Multiply(denormal, 2));
    // Rounded to nearest in a 64-bit significand.
    EXPECT_SAME_EXTENDED(0x1.5555555555555556p-2L, Divide(1, 3));
}

TEST(FloatingPointEnvironment, CompareEqualTreatsZerosAlike) {
    EXPECT_TRUE(CompareEqual(0.0L, -0.0L));
    EXPECT_TRUE(CompareEqual(5, 5));
    EXPECT_FALSE(CompareEqual(5, PositiveInfinity()));
    EXPECT_FALSE(CompareEqual(0x1p-16400L, 0.0L));
}

TEST(FloatingPointEnvironment, FlagsRaisedElsewhereNeverBecomeOurFaults) {
    {
        GuardedSystemCall guard;
        // System code that loads its own word and leaves flags behind.
        LoadControlWord(0x037F);
        Divide(1, 0.0L);
        Multiply(LargestExtended(), 10);
    }
    ExpectCleanUnit();

    {
        GuardedSystemCall guard;
        // System code that returns with an unmasked flag still pending: the
        // next waiting x87 instruction would trap, were it not cleared.
        std::uint16_t environment[14];
        __asm__ __volatile__("fnstenv %0" : "=m"(environment));
        environment[2] |= X87ZeroDivide | X87ErrorSummary;
        __asm__ __volatile__("fldenv %0" : : "m"(environment));
    }
    ExpectCleanUnit();
    EXPECT_SAME_EXTENDED(3.0L, Add(1, 2));
}

// Entered under a word other than the default, so that the guard's one job,
// making the word in force the default, shows; the reserved bit, which
// reads back set, is not kept.
TEST(FloatingPointEnvironment, WindowCreationGuardMakesTheWordInForceTheDefault) {
    {
        TemporaryControlWord conversion(ConversionControlWord);
        {
            GuardedWindowCreation guard;
            LoadControlWord(0x027F);
        }
        EXPECT_EQ(ConversionControlWord, DefaultControlWord);
        EXPECT_EQ(ConversionControlWord, ControlWordWithoutReservedBit());
        ResetFloatingPointUnit();
        EXPECT_EQ(ConversionControlWord, ControlWordWithoutReservedBit());
        DefaultControlWord = CalculatorControlWord;  // for the tests after this one
    }
    ExpectCleanUnit();
}

TEST(FloatingPointEnvironment, TemporaryConversionWordMasksEverything) {
    {
        TemporaryControlWord conversion(ConversionControlWord);
        EXPECT_EQ(0x133F, ControlWordWithoutReservedBit());
        EXPECT_SAME_EXTENDED(PositiveInfinity(), Divide(1, 0.0L));
        EXPECT_SAME_EXTENDED(PositiveInfinity(), Multiply(LargestExtended(), 100));
    }
    ExpectCleanUnit();
}

TEST(FaultKindOf, NamesTheUnmaskedCondition) {
    const struct {
        std::uint16_t status, control;
        FaultKind kind;
    } cases[] = {
        {X87Invalid | X87Inexact, 0x1332, FaultKind::InvalidOp},
        {X87ZeroDivide | X87Inexact, 0x1332, FaultKind::ZeroDivide},
        {X87Overflow | X87Inexact, 0x1332, FaultKind::Overflow},
        {X87Underflow, 0x1300, FaultKind::Underflow},
        {X87Denormal, 0x1300, FaultKind::Underflow},
        {X87Inexact, 0x1300, FaultKind::InvalidOp},
        // A masked condition raised beside an unmasked one does not name the fault.
        {X87Invalid | X87Overflow, 0x1333, FaultKind::Overflow},
    };
    for (const auto& c : cases) EXPECT_EQ(c.kind, FaultKindOf({c.status, c.control})) << c.status;
}

// The fatal-fault box names the error's class: each class its own name,
// through the base class as the box sees it.
TEST(ErrorObjects, NameTheirOwnClass) {
    const ProcessorExceptionRecord record{};
    const Exception exception("x");
    const EOutOfMemory outOfMemory("x");
    const EOSError osError("x");
    const EResNotFound resNotFound("x");
    const EReadError readError("x");
    const EOutOfResources outOfResources("x");
    const EExternal external("x", record);
    const EMathError mathError("x", record);
    const EInvalidOp invalidOp("x", record);
    const EZeroDivide zeroDivide("x", record);
    const EOverflow overflow("x", record);
    const EUnderflow underflow("x", record);
    const struct {
        const Exception& error;
        const char* name;
    } cases[] = {
        {exception, "Exception"},      {outOfMemory, "EOutOfMemory"}, {osError, "EOSError"},
        {resNotFound, "EResNotFound"}, {readError, "EReadError"},     {outOfResources, "EOutOfResources"},
        {external, "EExternal"},       {mathError, "EMathError"},     {invalidOp, "EInvalidOp"},
        {zeroDivide, "EZeroDivide"},   {overflow, "EOverflow"},       {underflow, "EUnderflow"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.name, c.error.ClassName());
}

// Every check of bits rests on this: equal only in all 80 of them.
TEST(ExtendedBits, AreEqualOnlyInSignExponentAndSignificand) {
    const ExtendedBits one = BitsOf(1.0L);
    EXPECT_TRUE(one == BitsOf(ExtendedFromBits(0x3FFF, 0x8000000000000000ull)));
    EXPECT_FALSE(one == BitsOf(2.0L));  // the same significand
    EXPECT_FALSE(one == BitsOf(-1.0L));
    EXPECT_FALSE(one == BitsOf(ExtendedFromBits(0x3FFF, 0x8000000000000001ull)));
}

TEST(IsZero, TakesTheZerosOfEitherSignAndNoDenormal) {
    EXPECT_TRUE(IsZero(ExtendedFromBits(0, 0)));
    EXPECT_TRUE(IsZero(ExtendedFromBits(0x8000, 0)));
    EXPECT_FALSE(IsZero(ExtendedFromBits(0, 1)));  // the smallest denormal
    EXPECT_FALSE(IsZero(ExtendedFromBits(0x8000, 1)));
    EXPECT_FALSE(IsZero(ExtendedFromBits(0x0001, 0x8000000000000000ull)));  // the smallest normal
}

TEST(Uint64FromIntegralExtended, GivesEveryIntegerBelow2To64) {
    const struct {
        Extended value;
        std::uint64_t integer;
    } cases[] = {
        {ExtendedFromBits(0, 0), 0},       {ExtendedFromBits(0x8000, 0), 0},         {1.0L, 1}, {10.0L, 10},
        {0x1p63L, std::uint64_t{1} << 63}, {ExtendedFromBits(0x403E, ~0ull), ~0ull},  // 2^64 - 1
    };
    for (const auto& c : cases) EXPECT_EQ(c.integer, Uint64FromIntegralExtended(c.value)) << DescribeBits(c.value);
}

}  // namespace
