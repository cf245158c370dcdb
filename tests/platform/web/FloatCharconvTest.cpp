// The web build's floating-point to_chars / from_chars, held against the
// desktop's standard library on the forms the game writes and reads.
#include "platform/web/FloatCharconv.h"

#include <gtest/gtest.h>

#include <string>

namespace garden {
namespace {

// Writes each value with both writers into separate buffers and compares the texts. The strings
// are built from the buffer start up to the returned pointer, because to_chars puts no terminating
// zero after the digits.
TEST(FloatCharconv, WritesTheShortestTextThatReadsBackAsTheStandardLibraryDoes) {
    for (const float v : {0.0f, 5.0f, 5.5f, 9.9f, 10.0f, 59.75f, 123.456f, -3.5f, 0.1f, 1.0f / 3.0f, 3600.0f, 100000.0f, 0.0001f,
                          0.001f, 1e20f, -2.5e-7f}) {
        char ours[64], theirs[64];
        const auto a = charconv::Shortest(ours, ours + sizeof ours, v);
        const auto b = std::to_chars(theirs, theirs + sizeof theirs, v);
        ASSERT_EQ(a.ec, std::errc());
        EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr)) << v;
    }
    // The text "123.5" needs five characters and the buffer holds two, so the writer has to report
    // the lack of room.
    char tiny[2];
    EXPECT_EQ(charconv::Shortest(tiny, tiny + sizeof tiny, 123.5f).ec, std::errc::value_too_large);
}

TEST(FloatCharconv, ReadsNumbersAndRefusesWhatTheStandardLibraryRefuses) {
    struct Case {
        std::string text;
        std::errc error;
        // Compared in the rows that are read and in the out-of-range row, but not where the error
        // is invalid_argument.
        size_t used;  // characters read
        float value;  // when read
    };
    // Reading stops at the first character that cannot continue the number: "12px" uses 2
    // characters, and "0x10" uses 1, since only the "0" counts without a hex prefix. "1e999" is a
    // well-formed number, so all 5 characters are used although no float can hold it.
    const Case cases[] = {
        {"5", std::errc(), 1, 5.0f},
        {"-2.5", std::errc(), 4, -2.5f},
        {"1e3", std::errc(), 3, 1000.0f},
        {"12px", std::errc(), 2, 12.0f},
        {"0x10", std::errc(), 1, 0.0f},
        {" 5", std::errc::invalid_argument, 0, 0},
        {"+5", std::errc::invalid_argument, 0, 0},
        {"abc", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"1e999", std::errc::result_out_of_range, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // No row holds −1, so a variable still at −1 afterwards was not written to.
        float ours = -1, theirs = -1;
        const char* begin = c.text.data();
        const auto a = charconv::Read(begin, begin + c.text.size(), ours);
        const auto b = std::from_chars(begin, begin + c.text.size(), theirs);
        EXPECT_EQ(a.ec, c.error);
        EXPECT_EQ(b.ec, c.error) << "the table agrees with the standard library";
        if (c.error == std::errc::invalid_argument) continue;
        EXPECT_EQ(size_t(a.ptr - begin), c.used);
        EXPECT_EQ(a.ptr, b.ptr);
        if (c.error == std::errc()) {
            EXPECT_EQ(ours, c.value);
            EXPECT_EQ(ours, theirs);
        } else {
            EXPECT_EQ(ours, -1) << "a number out of range leaves the value as it was";
        }
    }
}

}  // namespace
}  // namespace garden
