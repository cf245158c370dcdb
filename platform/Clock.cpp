// Calendar arithmetic, the system clock and the cultures' date and time texts.
//
//   calendar   days since 1970-01-01 and back, month lengths
//   DateTime   AddSeconds, ISO text
//   Culture    pattern tokens, formatting, strict parsing

#include "platform/Clock.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace garden {

// ---------------------------------------------------------------- calendar

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must lie in 1 to 12, as it indexes the table directly. February 2024 gives 29, February 1900
// gives 28.
int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[size_t(m - 1)];
}

bool IsValid(const DateTime& t) {
    // The month test has to stand before DaysInMonth: when it fails, `&&` stops there and the
    // table is not read out of range.
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 &&
           t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59 &&
           t.millisecond >= 0 && t.millisecond <= 999;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar (400-year eras).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end of a year. January and
    // February therefore belong to the year before: 2024-02-29 is counted in 2023.
    y -= m <= 2;
    // C++ division rounds toward zero, so negative years are shifted first to round down. Year -1
    // gives era -1 and year 399 of that era, which keeps `yoe` in 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // `(153 * k + 2) / 5` is the number of days before month k counted from March: 0 for March, 31
    // for April, 61 for May. It holds the uneven month lengths without a table.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 0000-03-01 to 1970-01-01. For 1970-01-01 the year is 1969, era
    // 4, `yoe` 369 and `doy` 306, so `doe` is 135080; 4 * 146097 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: it takes the era, then the year, then the month out of the day
// count, again with years that begin in March.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. Without that, the last day of an era
    // would run over into a year 400: for `doe` 146096 the sum is 146096 - 100 + 4 - 1 = 145999,
    // which gives year 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    // Month indexes 0 to 9 are March to December, 10 and 11 are January and February. For those
    // two the next line gives back the year that DaysFromCivil took off.
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// Division rounded down instead of toward zero, so that the rest is never negative for a positive
// `b`: -1 by 1000 gives -1 with rest 999. `b` must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// ---------------------------------------------------------------- DateTime

DateTime DateTime::AddSeconds(double seconds) const {
    constexpr int64_t msPerDay = 86'400'000;
    const int64_t dayMs = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    // The sum is made in whole milliseconds, so the offset is rounded just once, to the nearest
    // one. ManualClock adds its whole elapsed time to a fixed start, so these roundings don't pile
    // up from frame to frame.
    const int64_t total =
        DaysFromCivil(year, month, day) * msPerDay + dayMs + int64_t(std::llround(seconds * 1000.0));
    // Rounding down keeps `rest` within one day when the result lies before 1970. One second
    // before 1970-01-01 00:00:00 gives day -1 and rest 86399000, which reads as 1969-12-31
    // 23:59:59.
    const int64_t days = FloorDiv(total, msPerDay);
    int64_t rest = total - days * msPerDay;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.millisecond = int(rest % 1000);
    rest /= 1000;
    t.second = int(rest % 60);
    rest /= 60;
    t.minute = int(rest % 60);
    t.hour = int(rest / 60);
    return t;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
    if (text.size() != shape.size()) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A `d` in the shape stands for one digit and other characters for themselves. After this
        // loop `num` can read its fixed places without further checks.
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto num = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    DateTime t;
    t.year = num(0, 4);
    t.month = num(5, 2);
    t.day = num(8, 2);
    t.hour = num(11, 2);
    t.minute = num(14, 2);
    t.second = num(17, 2);
    // The shape alone lets 2023-02-29 or hour 24 through; they are refused here. The milliseconds
    // stay 0, as the text has none.
    if (!IsValid(t)) return std::nullopt;
    return t;
}

// Milliseconds are dropped, so a time read back with ParseIso may be up to 999 ms earlier. Years
// above 9999 make the text longer than ParseIso accepts.
std::string DateTime::Iso() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

DateTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    // Seconds and milliseconds both come from this one reading; two readings could fall on either
    // side of a full second and disagree.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = std::time_t(FloorDiv(ms, 1000));
    std::tm tm{};
    localtime_r(&secs, &tm);
    DateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
    t.millisecond = int(ms - int64_t(secs) * 1000);
    return t;
}

// ---------------------------------------------------------------- Culture

namespace {

enum class Token { Literal, Day, Day2, Month, Month2, Year4, Hour12, Hour12x2, Hour24, Hour24x2, Minute2, Second2, AmPm };

struct Piece {
    Token token;
    std::string literal;
};

// Splits a pattern into tokens; runs of other characters are literal text.
std::vector<Piece> Tokenize(std::string_view pattern) {
    std::vector<Piece> out;
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        // A run whose length isn't listed below, such as `ddd` or `yy`, stays literal and is
        // written out as it stands.
        Token tok = Token::Literal;
        if (c == 'd' && n <= 2) tok = n == 1 ? Token::Day : Token::Day2;
        else if (c == 'M' && n <= 2) tok = n == 1 ? Token::Month : Token::Month2;
        else if (c == 'y' && n == 4) tok = Token::Year4;
        else if (c == 'h' && n <= 2) tok = n == 1 ? Token::Hour12 : Token::Hour12x2;
        else if (c == 'H' && n <= 2) tok = n == 1 ? Token::Hour24 : Token::Hour24x2;
        else if (c == 'm' && n == 2) tok = Token::Minute2;
        else if (c == 's' && n == 2) tok = Token::Second2;
        else if (c == 't' && n == 2) tok = Token::AmPm;
        if (tok == Token::Literal) {
            // Neighbouring literal runs are joined into one piece. In sr-Latn-RS the date's last
            // dot and the space before the time become the single literal ". ".
            if (!out.empty() && out.back().token == Token::Literal) out.back().literal.append(n, c);
            else out.push_back({Token::Literal, std::string(n, c)});
        } else {
            out.push_back({tok, {}});
        }
        i += n;
    }
    return out;
}

std::string Format(std::string_view pattern, const DateTime& t) {
    std::string out;
    auto put = [&](int v, int width) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*d", width, v);
        out += buf;
    };
    // Hours 0 and 12 both show as 12, and 13 shows as 1; the AM/PM token tells the halves of the
    // day apart.
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    for (const Piece& p : Tokenize(pattern)) {
        switch (p.token) {
            case Token::Literal: out += p.literal; break;
            case Token::Day: put(t.day, 1); break;
            case Token::Day2: put(t.day, 2); break;
            case Token::Month: put(t.month, 1); break;
            case Token::Month2: put(t.month, 2); break;
            case Token::Year4: put(t.year, 4); break;
            case Token::Hour12: put(h12, 1); break;
            case Token::Hour12x2: put(h12, 2); break;
            case Token::Hour24: put(t.hour, 1); break;
            case Token::Hour24x2: put(t.hour, 2); break;
            case Token::Minute2: put(t.minute, 2); break;
            case Token::Second2: put(t.second, 2); break;
            case Token::AmPm: out += t.hour < 12 ? "AM" : "PM"; break;
        }
    }
    return out;
}

// Reads a number of exactly `width` digits, or for width 1 one or two digits
// without a leading zero (the form the formatter writes).
bool ReadNumber(std::string_view text, size_t& at, int width, int& value) {
    auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    size_t n = 0;
    if (width == 1) {
        // At most two digits are taken, so "123" reads as 12 and the leftover 3 must match the
        // pattern's next piece. "05" is refused, while a lone "0" passes here and is left to the
        // caller's range check. On failure `at` and `value` keep what they had.
        if (!digit(at)) return false;
        n = digit(at + 1) ? 2 : 1;
        if (n == 2 && text[at] == '0') return false;
    } else {
        for (size_t i = 0; i < size_t(width); ++i)
            if (!digit(at + i)) return false;
        n = size_t(width);
    }
    value = 0;
    for (size_t i = 0; i < n; ++i) value = value * 10 + (text[at + i] - '0');
    at += n;
    return true;
}

const std::array<Culture, 5>& Cultures() {
    // Built on first use and kept until the program ends, so Find and Reading can hand out
    // pointers into it. The first entry is the default culture, and the order settles ties in
    // ReadInAnyCulture.
    static const std::array<Culture, 5> all{
        Culture("en-US", "M/d/yyyy", "h:mm:ss tt"),
        Culture("en-GB", "dd/MM/yyyy", "HH:mm:ss"),
        Culture("de-DE", "dd.MM.yyyy", "HH:mm:ss"),
        Culture("sr-Latn-RS", "d.M.yyyy.", "HH:mm:ss"),
        Culture("invariant", "MM/dd/yyyy", "HH:mm:ss"),
    };
    return all;
}

}  // namespace

Culture::Culture(std::string name, std::string shortDate, std::string longTime)
    : name_(std::move(name)), shortDate_(std::move(shortDate)), longTime_(std::move(longTime)) {}

const Culture* Culture::Find(std::string_view name) {
    for (const Culture& c : Cultures())
        if (c.name() == name) return &c;
    return nullptr;
}

const Culture& Culture::Default() { return Cultures()[0]; }

std::string Culture::ShortDate(const DateTime& t) const { return Format(shortDate_, t); }
std::string Culture::LongTime(const DateTime& t) const { return Format(longTime_, t); }
std::string Culture::DateTimeText(const DateTime& t) const { return ShortDate(t) + " " + LongTime(t); }

std::optional<Culture::Reading> Culture::ReadInAnyCulture(std::string_view text, const Culture& current,
                                                          const DateTime& now) {
    // A parsed time has 0 milliseconds, so text written within the current second still counts as
    // not after `now`.
    const auto own = current.ParseDateTime(text);
    if (own && *own <= now) return Reading{*own, &current};
    // Among the other cultures: the latest reading not after now, else the earliest after it.
    std::optional<Reading> past, future;
    // "03/04/2024 10:00:00" is 3 April in en-GB and 4 March in invariant. With en-US current,
    // which reads neither form, a `now` of 20 March picks 4 March, and a `now` of 1 May picks 3
    // April as the later one. On equal times the earlier culture in the list stays.
    for (const Culture& c : Cultures()) {
        if (&c == &current) continue;
        const auto t = c.ParseDateTime(text);
        if (!t) continue;
        if (*t <= now) {
            if (!past || *t > past->time) past = Reading{*t, &c};
        } else if (!future || *t < future->time) {
            future = Reading{*t, &c};
        }
    }
    // A past reading from another culture goes before the current culture's own reading when that
    // one lies in the future.
    if (past) return past;
    if (own) return Reading{*own, &current};  // a clock set back: the rules of the day handle it
    return future;
}

std::optional<DateTime> Culture::ParseDateTime(std::string_view text) const {
    DateTime t;
    // -1 means that no hour was read yet; the default of 0 would pass for midnight.
    t.hour = -1;
    int hour12 = -1;
    int pm = -1;  // -1 without an AM/PM marker
    size_t at = 0;
    // The same joined pattern that DateTimeText writes. Each piece must match at `at` and moves it
    // on, so the text is read from left to right with no going back.
    for (const Piece& p : Tokenize(shortDate_ + " " + longTime_)) {
        bool ok = true;
        switch (p.token) {
            case Token::Literal:
                // `at` moves only over characters that were matched, so it can't pass the end of
                // the text, where `substr` would throw. At the very end it yields an empty piece,
                // which fails to match.
                ok = text.substr(at, p.literal.size()) == p.literal;
                if (ok) at += p.literal.size();
                break;
            case Token::Day: ok = ReadNumber(text, at, 1, t.day); break;
            case Token::Day2: ok = ReadNumber(text, at, 2, t.day); break;
            case Token::Month: ok = ReadNumber(text, at, 1, t.month); break;
            case Token::Month2: ok = ReadNumber(text, at, 2, t.month); break;
            case Token::Year4: ok = ReadNumber(text, at, 4, t.year); break;
            case Token::Hour12: ok = ReadNumber(text, at, 1, hour12); break;
            case Token::Hour12x2: ok = ReadNumber(text, at, 2, hour12); break;
            case Token::Hour24: ok = ReadNumber(text, at, 1, t.hour); break;
            case Token::Hour24x2: ok = ReadNumber(text, at, 2, t.hour); break;
            case Token::Minute2: ok = ReadNumber(text, at, 2, t.minute); break;
            case Token::Second2: ok = ReadNumber(text, at, 2, t.second); break;
            case Token::AmPm: {
                const auto marker = text.substr(at, 2);
                ok = marker == "AM" || marker == "PM";
                if (ok) {
                    pm = marker == "PM";
                    at += 2;
                }
                break;
            }
        }
        if (!ok) return std::nullopt;
    }
    // Text left over after the last piece makes the whole reading fail.
    if (at != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        // A 12-hour value is ambiguous without its marker, and a pattern that also gave a 24-hour
        // value is refused.
        if (hour12 < 1 || hour12 > 12 || pm < 0 || t.hour >= 0) return std::nullopt;
        // 12 AM becomes 0, 12 PM becomes 12 and 2 PM becomes 14.
        t.hour = hour12 % 12 + (pm ? 12 : 0);
    } else if (pm >= 0 && t.hour >= 0) {
        // A 24-hour pattern with a marker: the two must agree.
        if ((t.hour >= 12) != bool(pm)) return std::nullopt;
    }
    if (t.hour < 0 || !IsValid(t)) return std::nullopt;
    return t;
}

}  // namespace garden
