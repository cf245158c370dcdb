// The daily reward's date texts and its calendar rule, without a scene: a
// stored quit time that may be any text, read in the current culture or any
// other, and the rule that says whether today is the calendar day after it.
// What is read must be a real date; a date the game writes must read back as
// itself in every culture; and the rule must agree with a day count made here
// independently of the engine's calendar.
#include <string>

#include "FuzzSupport.h"
#include "extras/DailyRewards.h"
#include "platform/Clock.h"

using namespace garden;

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-day count).
long long DaysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool RealDate(const DateTime& t) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.month < 1 || t.month > 12 || t.day < 1) return false;
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    return t.day <= kDays[t.month - 1] + (t.month == 2 && leap) && t.hour >= 0 && t.hour < 24 && t.minute >= 0 &&
           t.minute < 60 && t.second >= 0 && t.second < 60;
}

// A date near today from two bytes: up to about two years either way.
DateTime Around(const DateTime& base, uint8_t a, uint8_t b) {
    return base.AddSeconds((int(a) * 256 + int(b) - 32768) * 6.0 * 60 * 60 / 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    static const char* const kCultures[] = {"en-US", "en-GB", "de-DE", "sr-Latn-RS", "invariant"};
    const DateTime morning = *DateTime::ParseIso("2026-03-10T10:00:00");
    const Culture& current = *Culture::Find(kCultures[data[0] % 5]);
    const DateTime now = Around(morning, data[1], data[2]);
    const DateTime before = Around(morning, data[3], data[4]);

    // The calendar rule on two dates the game could meet.
    const bool next = DailyRewards::IsNextCalendarDay(before, now);
    if (next != (DaysFromCivil(now.year, now.month, now.day) - DaysFromCivil(before.year, before.month, before.day) == 1))
        fuzz::Finding("the next-day rule disagrees with the day count for " + before.Iso() + " and " + now.Iso());

    // A quit time the game wrote reads back as itself, in the culture it was written in.
    const std::string written = current.DateTimeText(before);
    const auto own = Culture::ReadInAnyCulture(written, current, now);
    if (!own) fuzz::Finding("a quit time written in " + current.name() + " does not read back: " + written);
    if (own->culture == &current && (own->time.year != before.year || own->time.month != before.month ||
                                     own->time.day != before.day))
        fuzz::Finding("a quit time written in " + current.name() + " reads back as another day: " + written);

    // Any stored text: read without failing, and what is read is a real date.
    const std::string text(fuzz::Text(data + 5, size - 5));
    if (const auto reading = Culture::ReadInAnyCulture(text, current, now)) {
        if (!RealDate(reading->time)) fuzz::Finding("\"" + text + "\" reads as a date that is not real: " + reading->time.Iso());
        (void)DailyRewards::IsNextCalendarDay(reading->time, now);
    }
    return 0;
}
