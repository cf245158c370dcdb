/*
 * Checks calendar arithmetic, the ISO text form, the two clocks, and the date and time text of
 * each culture. Most tests walk a table of cases: At turns ISO text into a DateTime, the call
 * under test runs, and the result is compared as text. ParseIso and Iso therefore carry much of
 * the file, and a fault in either shows up in tests that are about something else. Iso text has no
 * milliseconds, so tests that care about them look at the field itself.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace garden {
namespace {

// A failed parse is recorded without stopping, since a gtest ASSERT cannot be used in a function
// that returns a value. The default DateTime then stands in, so the empty optional is not
// dereferenced.
DateTime At(std::string_view iso) {
    auto t = DateTime::ParseIso(iso);
    EXPECT_TRUE(t) << iso;
    return t.value_or(DateTime{});
}

struct AddCase {
    const char* start;
    double seconds;
    const char* expected;
};

TEST(DateTime, AddSecondsIsCalendarCorrect) {
    // The leap year rule is covered from both sides: 1900 divides by 100 but not by 400, so 28
    // February is followed by 1 March, while 2000 has a 29th. Adding 365 days to 1 January 2024
    // reaches only 31 December, because that year has 366; the same step from 2023 reaches the
    // next New Year. 3661 seconds is one hour, one minute and one second.
    const AddCase cases[] = {
        {"2024-01-31T23:59:59", 1, "2024-02-01T00:00:00"},
        {"2023-02-28T23:59:59", 1, "2023-03-01T00:00:00"},
        {"2024-02-28T23:59:59", 1, "2024-02-29T00:00:00"},
        {"2024-02-29T23:59:59", 1, "2024-03-01T00:00:00"},
        {"2024-12-31T23:59:59", 1, "2025-01-01T00:00:00"},
        {"2024-04-30T12:00:00", 86400, "2024-05-01T12:00:00"},
        {"1900-02-28T00:00:00", 86400, "1900-03-01T00:00:00"},
        {"2000-02-28T00:00:00", 86400, "2000-02-29T00:00:00"},
        {"2024-01-01T00:00:00", 365.0 * 86400, "2024-12-31T00:00:00"},
        {"2023-01-01T00:00:00", 365.0 * 86400, "2024-01-01T00:00:00"},
        {"2024-03-10T10:00:00", 3661, "2024-03-10T11:01:01"},
        {"2025-01-01T00:00:00", -1, "2024-12-31T23:59:59"},
        {"2024-03-01T00:00:00", -86400, "2024-02-29T00:00:00"},
        {"2023-03-01T00:00:00", -86400, "2023-02-28T00:00:00"},
        {"2024-02-01T00:00:00", -1, "2024-01-31T23:59:59"},
        {"2024-06-15T08:30:00", 0, "2024-06-15T08:30:00"},
    };
    for (const auto& c : cases) {
        const DateTime t = At(c.start).AddSeconds(c.seconds);
        EXPECT_EQ(t.Iso(), c.expected) << c.start << " + " << c.seconds;
        // Iso would hide a stray millisecond left by the floating-point seconds, so the field is
        // checked apart from the text.
        EXPECT_EQ(t.millisecond, 0) << c.start;
    }
}

TEST(DateTime, AddSecondsKeepsMilliseconds) {
    DateTime t = At("2024-12-31T23:59:59");
    // The fraction carries and borrows like the rest: 59.000 + 0.75 gives 59.750, another 0.5
    // makes 60.250 and rolls into the new year with 250 ms, and taking 0.5 away goes back to
    // 59.750. These fractions are exact in binary, so no rounding tolerance is needed.
    t = t.AddSeconds(0.75);
    EXPECT_EQ(t.Iso(), "2024-12-31T23:59:59");
    EXPECT_EQ(t.millisecond, 750);
    t = t.AddSeconds(0.5);
    EXPECT_EQ(t.Iso(), "2025-01-01T00:00:00");
    EXPECT_EQ(t.millisecond, 250);
    t = t.AddSeconds(-0.5);
    EXPECT_EQ(t.Iso(), "2024-12-31T23:59:59");
    EXPECT_EQ(t.millisecond, 750);
}

TEST(DateTime, ParseIsoRejectsMalformedAndImpossible) {
    // The first dates have the right shape but name days or months that do not exist; then come
    // hours, minutes and seconds one past their range. The others break the fixed layout: a wrong
    // separator, a missing digit, text after the end, or a sign where a digit belongs, which a
    // lenient number reader would take.
    const char* bad[] = {
        "",
        "2023-02-30T00:00:00",
        "2023-02-29T00:00:00",
        "1900-02-29T00:00:00",
        "2024-04-31T00:00:00",
        "2024-13-01T00:00:00",
        "2024-00-10T00:00:00",
        "2024-01-00T00:00:00",
        "2024-01-01T24:00:00",
        "2024-01-01T12:60:00",
        "2024-01-01T12:00:60",
        "2024-01-01 12:00:00",
        "2024/01/01T12:00:00",
        "2024-1-01T12:00:00",
        "2024-01-01T12:00:00Z",
        "2024-01-01T12:00",
        "+024-01-01T12:00:00",
        "2024-01-01T12:00:0x",
        "garbage",
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::ParseIso(text)) << text;
}

TEST(DateTime, ParseIsoReadsWhatIsoWrites) {
    // Years 0001 and 9999 are the ends of what four digits hold, and 0001 comes back right only if
    // the year is padded with zeros.
    for (const char* text : {"2024-02-29T23:59:59", "2000-01-01T00:00:00", "0001-01-01T00:00:00", "9999-12-31T23:59:59"}) {
        auto t = DateTime::ParseIso(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(t->Iso(), text);
    }
    auto t = DateTime::ParseIso("2024-12-17T14:05:33");
    ASSERT_TRUE(t);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    // The final 0 also shows that parsed text leaves the milliseconds at zero.
    EXPECT_EQ((DateTime{2024, 12, 17, 14, 5, 33, 0}), *t);
}

TEST(ManualClock, RunsOnWithTheFrames) {
    ManualClock clock(At("2024-01-31T23:59:59"));
    EXPECT_EQ(clock.Now().Iso(), "2024-01-31T23:59:59");
    // Two half-second frames must add up to a full second. A clock that cut each step to whole
    // seconds would stay at 23:59:59.
    clock.Advance(0.5f);
    clock.Advance(0.5f);
    EXPECT_EQ(clock.Now().Iso(), "2024-02-01T00:00:00");
    clock.Set(At("2024-03-10T10:00:00"));
    EXPECT_EQ(clock.Now().Iso(), "2024-03-10T10:00:00");
}

TEST(SystemClock, NowIsARealLocalDateTime) {
    // The real time cannot be known in advance, so the test checks ranges. Sending the text back
    // through ParseIso checks month, day and time of day in one go, and the milliseconds are
    // checked separately because the text leaves them out.
    const DateTime now = SystemClock().Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(DateTime::ParseIso(now.Iso())) << now.Iso();
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

TEST(Culture, FindsTheKnownCultures) {
    for (const char* name : {"en-US", "en-GB", "de-DE", "sr-Latn-RS", "invariant"}) {
        const Culture* c = Culture::Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->name(), name);
    }
    // An unknown name gives null, not the default culture, and the match is exact down to upper
    // and lower case. Callers have to test the pointer.
    EXPECT_EQ(Culture::Find("fr-FR"), nullptr);
    EXPECT_EQ(Culture::Find(""), nullptr);
    EXPECT_EQ(Culture::Find("en-us"), nullptr);
    EXPECT_EQ(Culture::Default().name(), "en-US");
    // The addresses are compared, so Default has to return the very object Find does, not an equal
    // copy.
    EXPECT_EQ(&Culture::Default(), Culture::Find("en-US"));
}

struct FormatCase {
    const char* culture;
    const char* when;
    const char* date;
    const char* time;
};

TEST(Culture, FormatsShortDateAndLongTime) {
    // On the 12-hour clock hour 0 is written 12 AM, hour 12 is 12 PM and hour 23 is 11 PM. Padding
    // differs too: en-US leaves day, month and hour bare, invariant pads them all, and sr-Latn-RS
    // has a bare day and month but a padded hour.
    const FormatCase cases[] = {
        {"en-US", "2024-12-17T14:05:33", "12/17/2024", "2:05:33 PM"},
        {"en-US", "2024-01-05T00:07:09", "1/5/2024", "12:07:09 AM"},
        {"en-US", "2024-01-05T12:00:00", "1/5/2024", "12:00:00 PM"},
        {"en-US", "2024-01-05T11:59:59", "1/5/2024", "11:59:59 AM"},
        {"en-US", "2024-01-05T23:00:00", "1/5/2024", "11:00:00 PM"},
        {"en-GB", "2024-12-17T14:05:33", "17/12/2024", "14:05:33"},
        {"en-GB", "2024-01-05T00:07:09", "05/01/2024", "00:07:09"},
        {"de-DE", "2024-12-17T14:05:33", "17.12.2024", "14:05:33"},
        {"de-DE", "2024-01-05T00:07:09", "05.01.2024", "00:07:09"},
        {"sr-Latn-RS", "2024-12-17T14:05:33", "17.12.2024.", "14:05:33"},
        {"sr-Latn-RS", "2024-01-05T00:07:09", "5.1.2024.", "00:07:09"},
        {"invariant", "2024-12-17T14:05:33", "12/17/2024", "14:05:33"},
        {"invariant", "2024-01-05T00:07:09", "01/05/2024", "00:07:09"},
    };
    for (const auto& c : cases) {
        const Culture* culture = Culture::Find(c.culture);
        ASSERT_NE(culture, nullptr);
        const DateTime t = At(c.when);
        EXPECT_EQ(culture->ShortDate(t), c.date) << c.culture << " " << c.when;
        EXPECT_EQ(culture->LongTime(t), c.time) << c.culture << " " << c.when;
        EXPECT_EQ(culture->DateTimeText(t), std::string(c.date) + " " + c.time);
    }
}

TEST(Culture, ParseReadsBackWhatDateTimeTextWrites) {
    for (const char* name : {"en-US", "en-GB", "de-DE", "sr-Latn-RS", "invariant"}) {
        const Culture& c = *Culture::Find(name);
        // Steps of 7 h 13 min 17 s over four years reach every hour, both
        // halves of the day and month and year ends, leap day included.
        DateTime t = At("2023-01-01T00:00:00");
        // 5000 steps of 25,997 seconds come to about 1,504 days, so the run ends in early 2027.
        // The steps are whole seconds because the text could not carry a fraction back.
        for (int i = 0; i < 5000; ++i, t = t.AddSeconds(7 * 3600 + 13 * 60 + 17)) {
            const std::string text = c.DateTimeText(t);
            const auto back = c.ParseDateTime(text);
            ASSERT_TRUE(back) << name << ": " << text;
            EXPECT_EQ(*back, t) << name << ": " << text;
        }
    }
}

struct ParseFailCase {
    const char* culture;
    const char* text;
};

TEST(Culture, ParseRefusesTextItDoesNotWrite) {
    // A culture accepts just the text it would write itself, even where a looser reading would be
    // clear. Padding, letter case, separators and the spaces at either end all count.
    const ParseFailCase cases[] = {
        {"en-US", ""},
        {"en-US", "garbage"},
        {"en-US", "17/12/2024 14:05:33"},      // en-GB text
        {"en-US", "12/17/2024 14:05:33"},      // no AM/PM
        {"en-US", "2/30/2024 1:00:00 PM"},     // no such day
        {"en-US", "2/29/2023 1:00:00 PM"},     // not a leap year
        {"en-US", "13/1/2024 1:00:00 PM"},
        {"en-US", "12/17/2024 0:05:33 AM"},    // no hour 0 on a 12-hour clock
        {"en-US", "12/17/2024 13:05:33 PM"},
        {"en-US", "12/17/2024 2:05:33 PM "},   // trailing text
        {"en-US", " 12/17/2024 2:05:33 PM"},
        {"en-US", "012/17/2024 2:05:33 PM"},   // not written with a leading zero
        {"en-US", "12/17/2024 02:05:33 PM"},
        {"en-US", "12/17/2024 2:5:33 PM"},
        {"en-US", "12/17/24 2:05:33 PM"},
        {"en-US", "12/17/2024 2:05:33 pm"},
        {"en-US", "12/17/2024 2:05:60 PM"},
        {"en-GB", "29/02/2023 10:00:00"},
        {"en-GB", "17/12/2024 2:05:33 PM"},
        {"en-GB", "17/12/2024 24:00:00"},
        {"en-GB", "7/12/2024 14:05:33"},       // day needs two digits
        {"de-DE", "17.12.2024. 14:05:33"},     // sr-Latn-RS text
        {"de-DE", "17/12/2024 14:05:33"},
        {"de-DE", "32.12.2024 14:05:33"},
        {"sr-Latn-RS", "17.12.2024 14:05:33"}, // de-DE text
        {"sr-Latn-RS", "05.01.2024. 00:07:09"},
        {"invariant", "12/17/2024 2:05:33 PM"},
        {"invariant", "17/12/2024 14:05:33"},
    };
    for (const auto& c : cases) {
        const Culture* culture = Culture::Find(c.culture);
        ASSERT_NE(culture, nullptr);
        // The quotes in the message make a leading or trailing space visible.
        EXPECT_FALSE(culture->ParseDateTime(c.text)) << c.culture << ": \"" << c.text << "\"";
    }
}

TEST(Culture, ParseReadsAnotherCulturesTextWhenItFits) {
    // Parsing follows this culture's pattern only: an en-GB text that fits the
    // invariant pattern is read month first.
    auto t = Culture::Find("invariant")->ParseDateTime("05/12/2024 14:05:33");
    // With a day of 12 or less nothing in the text shows the mix-up. 17/12/2024 is refused by the
    // same culture, because there is no month 17.
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Iso(), "2024-05-12T14:05:33");
}

}  // namespace
}  // namespace garden
