// Log output: plain lines, a global off switch, and capture for tests, and the
// log of the thread that code without an engine at hand writes to. Lines
// may carry mark-up (Markup.h): it is taken out of every kept line and shown
// as colours only on a terminal.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace garden {

class Log {
public:
    // Writes one line unless logging is switched off.
    void Write(std::string_view line);
    // Engine and content errors (bad scene data, a failed load). Always kept,
    // even while game logging is off, and marked as errors.
    void Error(std::string_view line);
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // Every line written since the last call (game lines and errors, in order).
    std::vector<std::string> TakeLines();
    const std::vector<std::string>& lines() const { return pending_; }
    // Also send each line here (stderr in the executable); empty for none.
    void SetEcho(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }
    // Echo mark-up as terminal colours (standard error is a terminal) instead of taking it out.
    void SetEchoColours(bool on) { echoColours_ = on; }

private:
    void Keep(std::string_view line);

    bool enabled_ = true;
    bool echoColours_ = false;
    std::vector<std::string> pending_;
    std::function<void(std::string_view)> echo_;
};

// The log that LogLine and LogError write to on this thread, or nullptr (they
// then write to standard error). The engine installs its own log while it
// lives, so code below the engine logs without knowing of it.
Log* ThreadLog();
// Makes `log` (or nullptr) this thread's log; returns the one it replaces.
Log* SetThreadLog(Log* log);

// Writes a game log line to this thread's log.
void LogLine(std::string_view line);
// Writes an engine or content error to this thread's log.
void LogError(std::string_view line);

// The first run of decimal digits in `text` ("Stain12" gives "12"), or "".
std::string FirstDigits(std::string_view text);

}  // namespace garden
