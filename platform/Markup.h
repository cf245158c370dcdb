// Mark-up in texts: runs of bold, italic, size and colour written as tags,
//   "Well <b>done</b>!", "<i>slow</i>", "<size=150>big</size>", "<color=#ff5a5f>red</color>"
// (a size is a percentage of the label's own size, so it holds at every screen size).
// Labels draw the runs; the terminal log shows them as colours; everywhere a
// plain text is wanted (log lines kept, the driver) the tags are taken out.
// A tag that is unknown, badly written or not closed in order is not mark-up:
// it stays in the text as written, so nothing is ever dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace garden {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    int sizePercent = 100;       // of the label's own size
    std::optional<Color> color;  // none: the label's own colour
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The runs of `text` in order; neighbouring runs differ in style.
std::vector<TextRun> ParseMarkup(std::string_view text);
// The text without its mark-up tags.
std::string StripMarkup(std::string_view text);
// The text for a colour terminal: mark-up turned into ANSI escapes.
std::string MarkupToAnsi(std::string_view text);

// Helpers that wrap a text (for log lines and labels).
std::string Bold(std::string_view text);
std::string Italic(std::string_view text);
std::string Sized(std::string_view text, int percent);
std::string Coloured(std::string_view text, std::string_view colour);  // "#RRGGBB", "#RRGGBBAA" or a name

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColor(std::string_view s, Color& out);

}  // namespace garden
