// A fixed driver for callgrind: runs one case `passes` times over its inputs,
// with no timing and no checks (valgrind's x87 emulation computes in double
// precision, so a value may differ in its last bits; the work does not).
//
//   valgrind --tool=callgrind --collect-atstart=no '--toggle-collect=*MeasuredLoop*'
//            instruction_counts parse-ours-field 2
//
// Instructions per call = the collected total / (passes x inputs per pass);
// the driver prints the inputs per pass, and `instruction_counts --list` the
// cases. One unmeasured pass first resolves lazy symbol binding and builds
// the inputs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#include <functional>
#include <string>
#include <vector>

#include "app/core/fp_environment.h"
#include "bench/corpus.h"
#include "numtext/core/decimal_reader.h"
#include "numtext/core/picture_format.h"

namespace {

// Every result goes to a volatile sink so that nothing is optimised away.
volatile Extended sinkValue;
volatile std::size_t sinkSize;

void ParseOurs(const TextCorpus& corpus) {
    for (const std::u16string& text : corpus.wide) {
        Extended value;
        sinkSize = static_cast<std::size_t>(ParseDecimalText(text.data(), text.size(), value));
        sinkValue = value;
    }
}

void ParseStrtold(const TextCorpus& corpus) {
    for (const std::string& text : corpus.narrow) {
        char* end;
        sinkValue = std::strtold(text.c_str(), &end);
        sinkSize = static_cast<std::size_t>(end - text.c_str());
    }
}

void ParseFastFloat(const TextCorpus& corpus) {
    for (const std::string& text : corpus.narrow) {
        double value;
        sinkSize = static_cast<std::size_t>(fast_float::from_chars(text.data(), text.data() + text.size(), value).ptr -
                                            text.data());
        sinkValue = value;
    }
}

void FormatOurs() {
    for (Extended value : ResultValues()) sinkSize = FormatPicture(value, ResultPicture, u'.').size();
}

void FormatSnprintf() {
    for (Extended value : ResultValues()) {
        char text[64];
        sinkSize = static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.4Lf", value));
    }
}

void FormatFmt() {
    for (Extended value : ResultValues()) {
        char text[64];
        sinkSize = fmt::format_to_n(text, sizeof text, "{:.4f}", static_cast<double>(value)).size;
    }
}

void Presses() {
    PressTexts fields;
    for (const PressCase& press : PressCases()) {
        Press(press, fields);
        sinkSize = fields.relative.size();
    }
}

struct Case {
    std::string name;
    std::function<void()> pass;
    std::size_t inputs;
};

std::vector<Case> Cases() {
    const std::size_t values = ResultValues().size();
    std::vector<Case> cases = {
        {"parse-ours-field", [] { ParseOurs(FieldTexts()); }, FieldTexts().wide.size()},
        {"parse-strtold-field", [] { ParseStrtold(FieldTexts()); }, FieldTexts().wide.size()},
        {"parse-fastfloat-field", [] { ParseFastFloat(FieldTexts()); }, FieldTexts().wide.size()},
        {"parse-ours-varied", [] { ParseOurs(VariedTexts()); }, VariedTexts().wide.size()},
        {"parse-strtold-varied", [] { ParseStrtold(VariedTexts()); }, VariedTexts().wide.size()},
        {"parse-fastfloat-varied", [] { ParseFastFloat(VariedTexts()); }, VariedTexts().wide.size()},
        {"format-ours", FormatOurs, values},
        {"format-snprintf", FormatSnprintf, values},
        {"format-fmt", FormatFmt, values},
    };
    for (std::size_t length : LongLengths) {
        const std::string suffix = "-long-" + std::to_string(length);
        const std::size_t count = LongTexts(length).wide.size();
        cases.push_back({"parse-ours" + suffix, [length] { ParseOurs(LongTexts(length)); }, count});
        cases.push_back({"parse-strtold" + suffix, [length] { ParseStrtold(LongTexts(length)); }, count});
    }
    cases.push_back({"press", Presses, PressCases().size()});
    return cases;
}

[[gnu::noinline]] void MeasuredLoop(const std::function<void()>& pass, long passes) {
    for (long i = 0; i < passes; ++i) pass();
}

}  // namespace

int main(int argc, char** argv) {
    StartFloatingPointEnvironment();
    const std::vector<Case> cases = Cases();
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Case& c : cases) std::printf("%s\n", c.name.c_str());
        return 0;
    }
    for (const Case& c : cases) {
        if (argc != 3 || c.name != argv[1]) continue;
        const long passes = std::atol(argv[2]);
        c.pass();
        MeasuredLoop(c.pass, passes);
        std::printf("%s passes %ld inputs %zu\n", c.name.c_str(), passes, c.inputs);
        return 0;
    }
    std::fprintf(stderr, "usage: instruction_counts CASE PASSES, or --list for the cases\n");
    return 2;
}
