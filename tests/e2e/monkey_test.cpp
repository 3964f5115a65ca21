// A seeded random walk over the calculator's keyboard and button.
//
// Each step is one key or one click: a character typed into the focused
// control (digits, point, comma, space, signs, e, other letters, Backspace,
// Ctrl+V with a random text on the clipboard), Tab or Shift+Tab pressed on
// the keyboard, Enter posted through the message loop, or a click of the
// button. Every box that opens is recorded and closed. After each step the
// calculator must still run and answer, and what it shows must be what this
// program works out with the number core on its own:
//   - a change of an input field's text gives one box exactly when the new
//     text is not a number (or a reading fault, for its fault);
//   - a press of the button gives the box or the results that the texts of
//     the two fields call for, the previous results staying after a box;
//   - nothing else touches the results, except that a result field re-writes
//     its text when it gains or loses the focus.
//
//   accuracy_monkey.exe --accuracy-exe=PATH [--monkey-seed=N] [--monkey-steps=N]
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <utility>

#include "app/core/fp_environment.h"
#include "app/core/fp_faults.h"
#include "e2e_support.h"
#include "numtext/core/decimal_reader.h"
#include "numtext/core/result_text.h"

namespace e2e {
namespace {

std::u16string U16(const std::wstring& s) { return {s.begin(), s.end()}; }

// The separator that the calculator writes its results with: this process
// runs in the same locale.
char16_t DecimalSeparator() {
    wchar_t buffer[2] = {};
    return GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, buffer, 2) ? static_cast<char16_t>(buffer[0]) : u'.';
}
const char16_t Separator = DecimalSeparator();
std::wstring Wstr(const std::u16string& s) { return {s.begin(), s.end()}; }

std::uint32_t NumberOption(const char* name, std::uint32_t fallback) {
    const std::string text = Option(name);
    return text.empty() ? fallback : static_cast<std::uint32_t>(std::stoul(text));
}

// What the number core says, under the calculator's control word.
std::wstring FaultBoxText(const Exception& fault) {
    std::wstring text = Wide(fault.Message());
    if (text.empty() || text.back() != L'.') text += L'.';
    return text;
}

// The box that a change of an input field to `text` must open, if any.
std::optional<std::wstring> LiveCheckBox(const std::wstring& text) {
    TemporaryControlWord word(CalculatorControlWord);
    try {
        Extended value = 0;
        if (ParseDecimalText(U16(text), value) != 0) return BadText;
        return std::nullopt;
    } catch (const Exception& fault) {
        return FaultBoxText(fault);
    }
}

struct Results {
    std::wstring relative, absolute;
    bool operator==(const Results&) const = default;
};

struct Press {
    std::optional<std::wstring> box;
    Results shown;
};

// The fault that the calculator's word would have trapped in the step that
// gave `value`, if any. The value passes through memory first, so that the
// compiler cannot move its instruction past the reading of the flags.
std::optional<FaultKind> TrappedIn(const Extended& value) {
    __asm__ __volatile__("" : : "m"(value));
    const std::uint16_t flags = ReadStatusWord();
    if (flags & X87Invalid) return FaultKind::InvalidOp;
    if (flags & X87ZeroDivide) return FaultKind::ZeroDivide;
    if (flags & X87Overflow) return FaultKind::Overflow;
    return std::nullopt;
}

struct Errors {
    std::optional<FaultKind> fault;
    Extended relative = 0, absolute = 0;
};

// The calculation worked out independently of the program's checked
// operations: the compiler's own x87 arithmetic with every condition masked,
// the flags read after each step, and the first step that would have trapped
// ends it.
Errors ErrorsOf(Extended real, Extended got) {
    TemporaryControlWord masked(ConversionControlWord);
    Errors errors;
    const Extended difference = got - real;
    if ((errors.fault = TrappedIn(difference))) return errors;
    const Extended absolute = difference < 0 ? -difference : difference;
    const Extended quotient = absolute / real;
    if ((errors.fault = TrappedIn(quotient))) return errors;
    const Extended relative = quotient * 100;
    if ((errors.fault = TrappedIn(relative))) return errors;
    errors.relative = relative;
    errors.absolute = absolute;
    return errors;
}

// A press of the button with these field texts while `shown` is displayed.
Press PressOutcome(const std::wstring& real_text, const std::wstring& got_text, const Results& shown) {
    TemporaryControlWord word(CalculatorControlWord);
    try {
        Extended real = 0, got = 0;
        if (ParseDecimalText(U16(real_text), real) != 0) return {BadTrueValue, shown};
        if (ParseDecimalText(U16(got_text), got) != 0) return {BadMeasuredValue, shown};
        const Errors errors = ErrorsOf(real, got);
        if (errors.fault) return {Wide(FaultMessage(*errors.fault)) + L".", shown};
        Results next = shown;
        if (auto text = TextForNewValue(U16(shown.relative), Separator, errors.relative, Separator))
            next.relative = Wstr(*text);
        if (auto text = TextForNewValue(U16(shown.absolute), Separator, errors.absolute, Separator))
            next.absolute = Wstr(*text);
        return {std::nullopt, next};
    } catch (const Exception& fault) {
        return {FaultBoxText(fault), shown};
    }
}

std::wstring AfterFocusChange(const std::wstring& shown) {
    TemporaryControlWord word(CalculatorControlWord);
    return Wstr(TextAfterFocusChange(U16(shown), Separator, Separator));
}

enum class Kind { Char, Paste, Tab, ShiftTab, Enter, Click };

struct Step {
    Kind kind;
    wchar_t ch = 0;          // Char, Paste: the character sent
    std::wstring clipboard;  // Paste
};
Step Key(Kind kind) { return {kind, 0, {}}; }
Step Char(wchar_t ch) { return {Kind::Char, ch, {}}; }
Step Paste(std::wstring text) { return {Kind::Paste, 0x16, std::move(text)}; }  // Ctrl+V

std::string Describe(const Step& s) {
    switch (s.kind) {
    case Kind::Char: {
        if (s.ch == L'\b') return "Backspace";
        return "char " + Show(std::wstring(1, s.ch));
    }
    case Kind::Paste: return "Ctrl+V of " + Show(s.clipboard);
    case Kind::Tab: return "Tab";
    case Kind::ShiftTab: return "Shift+Tab";
    case Kind::Enter: return "Enter";
    case Kind::Click: return "click on the button";
    }
    return "?";
}

// The walk's choices. Digits come most often, so that the fields hold
// numbers much of the time; where a field's text is no number or has grown
// long, Backspace comes more often, as a user would mend it.
class Monkey {
public:
    explicit Monkey(std::uint32_t seed) : rng_(seed) {}

    Step Next(const std::wstring& focused_text) {
        Step step = Choose(focused_text);
        pasted_ = step.kind == Kind::Paste;
        return step;
    }

private:
    Step Choose(const std::wstring& focused_text) {
        // A value is often computed with right after it is entered.
        if (pasted_ && Below(3) == 0) return Key(Kind::Click);
        const auto length = static_cast<unsigned>(focused_text.size());
        const bool rejected = LiveCheckBox(focused_text).has_value();
        if ((rejected && length > 0 && Below(2) == 0) || Below(10) < std::min(length, 6u)) return Char(L'\b');
        // An empty field often takes one of the texts that make faults.
        if (length == 0 && Below(2) == 0) return Paste(EdgeTexts[Below(std::size(EdgeTexts))]);
        const unsigned roll = Below(100);
        if (roll < 40) return Char(static_cast<wchar_t>(L'0' + Below(10)));
        if (roll < 46) return Char(L'.');
        if (roll < 49) return Char(L',');
        if (roll < 51) return Char(L' ');
        if (roll < 54) return Char(L'-');
        if (roll < 55) return Char(L'+');
        if (roll < 58) return Char(Below(2) ? L'e' : L'E');
        if (roll < 60) return Char(static_cast<wchar_t>(L'a' + Below(26)));
        if (roll < 69) return Char(L'\b');
        if (roll < 73) return Paste(ClipboardText());
        if (roll < 80) return Key(Kind::Tab);
        if (roll < 84) return Key(Kind::ShiftTab);
        if (roll < 90) return Key(Kind::Enter);
        return Key(Kind::Click);
    }

    unsigned Below(unsigned n) { return static_cast<unsigned>(rng_() % n); }

    // Zeros, the ends of the range and beyond, and texts that are no number.
    static constexpr const wchar_t* EdgeTexts[] = {
        L"0",        L"-0",      L".",       L"e5",      L"0e9999",
        L"1e4932",   L"1e4933",  L"1e5000",  L"1e5119",  L"1e5120",
        L"-1e5120",  L"1e-4951", L"1e-4940", L"4e-4951", L"1.18973149535723176502e4932",
        L"3.6e-4951"};

    std::wstring ClipboardText() {
        static const wchar_t* const Texts[] = {L"",    L"1,5",    L" 42",    L"42 ",     L"2.5e-1",
                                               L"-7",  L"abc",    L"-",      L"1e",      L"e",
                                               L"100", L"0.0001", L"\uFF19", L"1\u00A0", L"99999999999999999999",
                                               L"1e5"};
        const unsigned pick = Below(std::size(Texts) + std::size(EdgeTexts) + 6);
        if (pick < std::size(Texts)) return Texts[pick];
        if (pick < std::size(Texts) + std::size(EdgeTexts)) return EdgeTexts[pick - std::size(Texts)];
        std::wstring digits;  // a random run of digits, sometimes with a point
        const unsigned length = 1 + Below(20);
        for (unsigned i = 0; i < length; ++i) digits += static_cast<wchar_t>(L'0' + Below(10));
        if (Below(2)) digits.insert(Below(length + 1), 1, L'.');
        return digits;
    }

    std::mt19937 rng_;
    bool pasted_ = false;
};

class MonkeyTest : public CalculatorTest {
protected:
    bool IsInput(int id) const { return id == form1_id::edReal || id == form1_id::edGot; }
    bool IsResult(int id) const { return id == form1_id::edR || id == form1_id::edAbs; }

    Results Shown() const { return {app_->Text(form1_id::edR), app_->Text(form1_id::edAbs)}; }

    // A result field that the focus leaves or enters re-writes its text.
    void FollowFocus(int from, int to) {
        if (from == to) return;
        for (int id : {from, to}) {
            if (id == form1_id::edR) expected_.relative = AfterFocusChange(expected_.relative);
            if (id == form1_id::edAbs) expected_.absolute = AfterFocusChange(expected_.absolute);
        }
    }

    // One step; returns the boxes it opened, or nullopt when the calculator
    // stopped answering.
    std::optional<std::vector<OpenBox>> Perform(const Step& step, int focus) {
        HWND target = app_->Control(focus);
        switch (step.kind) {
        case Kind::Paste:
            if (!PutOnClipboard(step.clipboard)) return std::nullopt;
            [[fallthrough]];
        case Kind::Char: {
            std::vector<OpenBox> boxes;
            AsyncSend send(target, WM_CHAR, static_cast<WPARAM>(step.ch));
            for (;;) {
                if (!WaitFor([&] { return send.Done() || !app_->Boxes().empty(); })) return std::nullopt;
                if (send.Done()) return boxes;
                auto box = app_->WaitForBox();
                if (!box) return std::nullopt;
                boxes.push_back(*box);
                app_->CloseBox(box->hwnd);
            }
        }
        case Kind::Tab:
        case Kind::ShiftTab:
            if (!MakeForeground(app_->form())) return std::nullopt;
            PressKey(VK_TAB, step.kind == Kind::ShiftTab ? ShiftKey : NoModifier);
            if (!WaitFor([&] { return app_->FocusId() != focus; })) return std::nullopt;
            return app_->SettlePosted();
        case Kind::Enter: app_->PostKey(target, VK_RETURN); return app_->SettlePosted();
        case Kind::Click: {
            auto send = app_->Click(form1_id::Button1);
            std::vector<OpenBox> boxes;
            if (auto box = app_->FinishOrCollectBox(std::move(send))) boxes.push_back(*box);
            if (!app_->Boxes().empty()) return std::nullopt;
            return boxes;
        }
        }
        return std::nullopt;
    }

    Results expected_;
};

std::vector<std::wstring> TextsOf(const std::vector<OpenBox>& boxes) {
    std::vector<std::wstring> texts(boxes.size());
    std::transform(boxes.begin(), boxes.end(), texts.begin(), [](const OpenBox& b) { return b.text; });
    return texts;
}

std::string ShowAll(const std::vector<std::wstring>& texts) {
    std::string out = "[";
    for (const auto& t : texts) out += (out.size() > 1 ? ", " : "") + Show(t);
    return out + "]";
}

TEST_F(MonkeyTest, RandomKeysAndClicksNeverBreakTheCalculator) {
    const std::uint32_t seed = NumberOption("monkey-seed", 1);
    const std::uint32_t steps = NumberOption("monkey-steps", 2000);
    std::printf("monkey: seed %u, %u steps\n", seed, steps);
    Monkey monkey(seed);
    expected_ = Shown();
    // What the walk met, for its log line.
    unsigned presses = 0, results = 0, unreadable = 0, faults = 0, rejections = 0, read_faults = 0;

    for (std::uint32_t n = 1; n <= steps; ++n) {
        const int focus = app_->FocusId();
        const std::wstring real_before = app_->Text(form1_id::edReal), got_before = app_->Text(form1_id::edGot);
        const std::wstring focused_before = focus == form1_id::edReal  ? real_before
                                            : focus == form1_id::edGot ? got_before
                                                                       : L"";
        const Step step = monkey.Next(focused_before);
        std::ostringstream where;
        where << "step " << n << " of seed " << seed << ": " << Describe(step) << " in control " << focus << ", fields "
              << Show(real_before) << " " << Show(got_before);
        SCOPED_TRACE(where.str());
        ASSERT_TRUE(focus == form1_id::edReal || focus == form1_id::edGot || focus == form1_id::Button1 ||
                    IsResult(focus))
            << "the focus is on no control of the calculator";

        const bool press = step.kind == Kind::Click || (step.kind == Kind::Enter && focus == form1_id::Button1);
        // A click takes the focus to the button first.
        if (step.kind == Kind::Click) FollowFocus(focus, form1_id::Button1);
        std::vector<std::wstring> want_boxes;
        if (press) {
            const Press outcome = PressOutcome(real_before, got_before, expected_);
            if (outcome.box) want_boxes.push_back(*outcome.box);
            expected_ = outcome.shown;
            ++presses;
        }

        const auto boxes = Perform(step, focus);
        ASSERT_TRUE(app_->Running()) << "the calculator ended";
        ASSERT_TRUE(boxes) << "the calculator stopped answering";
        ASSERT_TRUE(app_->Boxes().empty()) << "a box stayed open";
        const std::vector<std::wstring> got_boxes = TextsOf(*boxes);

        const int focus_after = app_->FocusId();
        const std::wstring real_after = app_->Text(form1_id::edReal), got_after = app_->Text(form1_id::edGot);
        if (step.kind == Kind::Tab || step.kind == Kind::ShiftTab || step.kind == Kind::Click)
            FollowFocus(step.kind == Kind::Click ? form1_id::Button1 : focus, focus_after);
        else
            ASSERT_EQ(focus_after, focus) << "the focus moved";

        if (press) {
            ASSERT_EQ(ShowAll(got_boxes), ShowAll(want_boxes));
            ASSERT_EQ(real_after, real_before);
            ASSERT_EQ(got_after, got_before);
            if (want_boxes.empty())
                ++results;
            else if (want_boxes[0] == BadTrueValue || want_boxes[0] == BadMeasuredValue)
                ++unreadable;
            else
                ++faults;
        } else if (IsInput(focus) && (step.kind == Kind::Char || step.kind == Kind::Paste)) {
            const std::wstring& before = focus == form1_id::edReal ? real_before : got_before;
            const std::wstring& after = focus == form1_id::edReal ? real_after : got_after;
            std::vector<std::wstring> rejected;
            if (auto box = LiveCheckBox(after)) rejected.push_back(*box);
            // An unchanged text may still have been replaced (the same character
            // over a selection of it): it is checked, or not, but never twice.
            if (after != before || !got_boxes.empty()) {
                ASSERT_EQ(ShowAll(got_boxes), ShowAll(rejected)) << "field now " << Show(after);
            }
            for (const std::wstring& box : got_boxes) ++(box == BadText ? rejections : read_faults);
            if (step.kind == Kind::Char && (step.ch == L',' || step.ch == L' ')) {
                auto count = [&](const std::wstring& t) { return std::count(t.begin(), t.end(), step.ch); };
                ASSERT_LE(count(after), count(before)) << "a typed comma or space reached the field";
            }
        } else {
            ASSERT_EQ(ShowAll(got_boxes), "[]");
            ASSERT_EQ(real_after, real_before);
            ASSERT_EQ(got_after, got_before);
        }
        const Results shown = Shown();
        ASSERT_EQ(Utf8(shown.relative), Utf8(expected_.relative)) << "edR";
        ASSERT_EQ(Utf8(shown.absolute), Utf8(expected_.absolute)) << "edAbs";
    }
    std::printf(
        "monkey: %u steps passed; %u presses: %u results, %u unreadable inputs, %u faults; "
        "live check: %u rejected texts, %u reading faults\n",
        steps, presses, results, unreadable, faults, rejections, read_faults);
}

}  // namespace
}  // namespace e2e
