#include "app/core/unit_check.h"

#include "app/core/extended_ops.h"

namespace {

// Values given by their bits: no conversion of the compiler's comes between.
Extended PowerOfTwo(int power) {
    return ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + power), 0x8000000000000000ull);
}

bool Same(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

// The fault of class Fault, raised (so nothing is stored) from a unit that
// is reset to the default word with no flag left.
template <class Fault, class Operation>
bool ReportsFault(Operation operation) {
    try {
        operation();
    } catch (const Fault&) {
        const bool reset = (ReadControlWord() | X87ReservedControlBit) == (DefaultControlWord | X87ReservedControlBit);
        const bool clean = (ReadStatusWord() & (X87ExceptionFlags | X87ErrorSummary)) == 0;
        return reset && clean;  // unreachable branch: the fault path resets a real unit, an emulated one may not
    } catch (const EMathError&) {
        return false;  // another fault than the one raised
    }
    return false;
}

// A property that holds; a fault where none belongs means it does not.
template <class Property>
bool Holds(Property property) {
    try {
        return property();
    } catch (const EMathError&) {
        return false;
    }
}

}  // namespace

unsigned ArithmeticUnitLacks() {
    const Extended one = PowerOfTwo(0), ulp = PowerOfTwo(-63), halfUlp = PowerOfTwo(-64);
    const Extended onePlusUlp = ExtendedFromBits(ExtendedExponentBias, 0x8000000000000001ull);
    const struct {
        UnitLack lack;
        bool holds;
    } checks[] = {
        {NoSignificand64, Holds([&] { return Same(Subtract(Add(one, ulp), one), ulp); })},
        // A tie below an even neighbour stays, one below an odd neighbour
        // goes up: truncation, rounding up and ties away from zero each
        // fail one of the two.
        {NoTiesToEven, Holds([&] {
             return Same(Add(one, halfUlp), one) &&
                    Same(Add(onePlusUlp, halfUlp), ExtendedFromBits(ExtendedExponentBias, 0x8000000000000002ull));
         })},
        // Exact in the denormals, and no fault: the underflow is masked.
        {NoDenormals,
         Holds([] { return Same(Divide(PowerOfTwo(-16382), 4), ExtendedFromBits(0, 0x2000000000000000ull)); })},
        {NoZeroDivideFault, ReportsFault<EZeroDivide>([&] { return Divide(one, ExtendedFromBits(0, 0)); })},
        {NoInvalidFault, ReportsFault<EInvalidOp>([] { return Subtract(PositiveInfinity(), PositiveInfinity()); })},
        {NoOverflowFault, ReportsFault<EOverflow>([] { return Multiply(LargestExtended(), 100); })},
    };
    ResetFloatingPointUnit();  // whatever a unit that raised no fault left behind
    unsigned lacks = 0;
    for (const auto& check : checks)
        if (!check.holds) lacks |= check.lack;
    return lacks;
}

const char* UnitLackName(UnitLack lack) {
    switch (lack) {
    case NoSignificand64: return "Significand64";
    case NoTiesToEven: return "TiesToEven";
    case NoDenormals: return "Denormals";
    case NoZeroDivideFault: return "ZeroDivideFault";
    case NoInvalidFault: return "InvalidFault";
    case NoOverflowFault: return "OverflowFault";
    }
    return "";
}

std::u16string ArithmeticUnitText(unsigned lacks) {
    // What the unit lacks, in the genitive that "недостаёт" asks for.
    static constexpr struct {
        UnitLack lack;
        const char16_t* text;
    } Lines[] = {
        {NoSignificand64, u"64-разрядной мантиссы"},
        {NoTiesToEven, u"округления половины к чётному"},
        {NoDenormals, u"денормализованных чисел"},
        {NoZeroDivideFault, u"сигнала о делении на ноль"},
        {NoInvalidFault, u"сигнала о недопустимой операции"},
        {NoOverflowFault, u"сигнала о переполнении"},
    };
    std::u16string text =
        u"Арифметический сопроцессор x87 этого компьютера работает не так, как настоящий "
        u"(вероятно, он эмулируется). Ему недостаёт:\n";
    for (const auto& line : Lines)
        if (lacks & line.lack) text.append(u"\u2022 ").append(line.text).append(u"\n");
    text += u"За результаты программы на этом компьютере нельзя ручаться.";
    return text;
}
