// Test helpers: exact comparison of Extended values by their bits, faults
// by class and message, texts shown in messages.
#pragma once

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "app/core/extended.h"

inline std::string DescribeBits(Extended x) {
    ExtendedBits b = BitsOf(x);
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", b.signExponent, static_cast<unsigned long long>(b.significand));
    return text;
}

// Equal in all 80 bits: a one-ulp slip or a wrong zero sign fails.
#define EXPECT_SAME_EXTENDED(expected, actual) EXPECT_EQ(DescribeBits(expected), DescribeBits(actual))

// The fault's class and its exact message together.
#define EXPECT_FAULT(statement, ErrorClass, message)                                 \
    do {                                                                             \
        try {                                                                        \
            statement;                                                               \
            ADD_FAILURE() << #statement " raised no fault";                          \
        } catch (const ErrorClass& error) {                                          \
            EXPECT_EQ(std::string(message), error.Message());                        \
        } catch (const std::exception& error) {                                      \
            ADD_FAILURE() << #statement " raised the wrong fault: " << error.what(); \
        }                                                                            \
    } while (0)

// A UTF-16 text for a test's message, as GoogleTest prints one (u"12,5";
// other than ASCII escaped). Checks compare the UTF-16 texts themselves: a
// text never goes through an encoder on its way to a check, neither the
// program's (app/core/utf_text.h, tested in its own right), which would
// hide its own faults, nor one of the tests'.
inline std::string Shown(std::u16string_view text) { return ::testing::PrintToString(std::u16string(text)); }
