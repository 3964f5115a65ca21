// The texts whose reading tools/count_text_loads.py counts: each text alone
// at the start of a page of its own, read once by ParseDecimalText. The
// program prints "page ADDRESS LENGTH TEXT" for each, so that the loads of a
// valgrind lackey trace that fall on that page can be told apart; a text of
// n code units must be covered by at most n + 6 loads (each unit examined
// once, a few where the grammar changes state).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <vector>

#include "app/core/fp_environment.h"
#include "app/core/fp_faults.h"
#include "numtext/core/decimal_reader.h"

int main() {
    StartFloatingPointEnvironment();
    const std::vector<std::string> texts = {
        "",
        "0",
        "12.5",
        "   42",
        "-.5",
        "1.5e",
        "12x34",
        "42 ",
        "1..5",
        "+7e-3",
        "0.1",
        "1234567890123456789",
        "12345678901234567890123456789012.5",
        "9999999999999999999999999e-40",
        "1e5120",
        "-1e-5120",
        "123456.78e+300",
        std::string(300, '7'),
    };
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (const std::string& narrow : texts) {
        const std::size_t bytes = (narrow.size() * 2 + page) / page * page;
        void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return 1;
        auto* text = static_cast<char16_t*>(mapped);
        for (std::size_t i = 0; i < narrow.size(); ++i) text[i] = static_cast<char16_t>(narrow[i]);
        std::printf("page %p %zu %s\n", mapped, narrow.size(), narrow.size() > 40 ? "(long)" : narrow.c_str());
        std::fflush(stdout);
        try {
            Extended value;
            ParseDecimalText(text, narrow.size(), value);
        } catch (const EOverflow&) {}
    }
    return 0;
}
