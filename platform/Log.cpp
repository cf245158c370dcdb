#include "platform/Log.h"

#include <cstdio>
#include <regex>

#include "platform/Markup.h"

namespace garden {

namespace {
// Nobody may take the lines in a long run of the executable: keep the newest
// ones only, dropping the oldest half at a time.
constexpr size_t kMaxPending = 20000;

thread_local Log* tLog = nullptr;

void ToStderr(std::string_view line) { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); }
}  // namespace

void Log::Write(std::string_view line) {
    if (!enabled_) return;
    Keep(line);
}

void Log::Error(std::string_view line) {
    std::string text = "Error: ";
    text += line;
    Keep(text);
}

// Kept and echoed without mark-up, except on a colour terminal.
void Log::Keep(std::string_view line) {
    if (pending_.size() >= kMaxPending) pending_.erase(pending_.begin(), pending_.begin() + kMaxPending / 2);
    pending_.push_back(StripMarkup(line));
    if (echo_) echo_(echoColours_ ? MarkupToAnsi(line) : pending_.back());
}

std::vector<std::string> Log::TakeLines() {
    std::vector<std::string> out;
    out.swap(pending_);
    return out;
}

Log* ThreadLog() { return tLog; }

Log* SetThreadLog(Log* log) {
    Log* previous = tLog;
    tLog = log;
    return previous;
}

void LogLine(std::string_view line) {
    if (tLog)
        tLog->Write(line);
    else
        ToStderr(line);
}

void LogError(std::string_view line) {
    if (tLog)
        tLog->Error(line);
    else
        ToStderr(line);
}

std::string FirstDigits(std::string_view text) {
    static const std::regex digits("[0-9]+");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_search(text.begin(), text.end(), m, digits)) return {};
    return m.str(0);
}

}  // namespace garden
