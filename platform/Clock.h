// Local date and time, from an injectable clock, with a culture's text forms.
#pragma once

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace garden {

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
    auto operator<=>(const DateTime&) const = default;
    // This date-time moved by `seconds` (may be negative), calendar-correct.
    DateTime AddSeconds(double seconds) const;
    // "YYYY-MM-DDTHH:MM:SS"; nullopt when malformed or not a real date.
    static std::optional<DateTime> ParseIso(std::string_view text);
    std::string Iso() const;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    // Engine: a frame of `realSeconds` passed.
    virtual void Advance(float /*realSeconds*/) {}
};

// The machine's local time.
class SystemClock final : public Clock {
public:
    DateTime Now() const override;
};

// A clock that starts at a set date-time and runs on with the frames.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime start) : now_(start) {}
    DateTime Now() const override { return now_.AddSeconds(elapsed_); }
    void Advance(float realSeconds) override { elapsed_ += realSeconds; }
    void Set(DateTime t) { now_ = t; elapsed_ = 0; }

private:
    DateTime now_;
    double elapsed_ = 0;
};

// A culture's date and time text forms (the subset the game uses).
class Culture {
public:
    // A culture by name ("en-US", "en-GB", "de-DE", "sr-Latn-RS", "invariant");
    // nullptr when unknown.
    static const Culture* Find(std::string_view name);
    static const Culture& Default();  // en-US

    const std::string& name() const { return name_; }
    std::string ShortDate(const DateTime& t) const;     // en-US: 12/17/2024
    std::string LongTime(const DateTime& t) const;      // en-US: 2:05:33 PM
    std::string DateTimeText(const DateTime& t) const;  // short date, space, long time
    // Reads text written by DateTimeText of this culture; nullopt otherwise.
    std::optional<DateTime> ParseDateTime(std::string_view text) const;

    // A date the game wrote for itself, whatever culture it was written in: the
    // `current` culture's form first, then every known one (the invariant form
    // among them). The game only ever writes the time it is, so a reading not
    // after `now` is preferred: the current culture's, else the latest of the
    // others' (day and month may read swapped). nullopt when no culture reads it.
    struct Reading {
        DateTime time;
        const Culture* culture;
    };
    static std::optional<Reading> ReadInAnyCulture(std::string_view text, const Culture& current, const DateTime& now);

    Culture(std::string name, std::string shortDate, std::string longTime);

private:
    std::string name_, shortDate_, longTime_;  // patterns: d dd M MM yyyy h hh H HH mm ss tt
};

}  // namespace garden
