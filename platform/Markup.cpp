/*
 * Turns tagged text into styled runs, and those into plain text or terminal escapes. Tokenise cuts
 * the text at angle brackets, ReadTag decides whether a piece has the form of a known tag, and a
 * pairing pass marks the tags that have partners. ParseMarkup then walks the tokens with a stack
 * of styles. StripMarkup and MarkupToAnsi both work from its runs, so they agree on what counts as
 * mark-up.
 */
#include "platform/Markup.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace garden {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative values other than EOF, so the char is made unsigned first.
    const char l = char(std::tolower(static_cast<unsigned char>(c)));
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -1;
}

struct NamedColour {
    std::string_view name;
    std::string_view hex;
};
// The game's palette by name.
constexpr std::array kColourNames{
    NamedColour{"red", "#ff5a5f"},    NamedColour{"green", "#4fae35"}, NamedColour{"blue", "#3fa9f5"},
    NamedColour{"yellow", "#ffd23f"}, NamedColour{"orange", "#ff9f1c"}, NamedColour{"purple", "#9b6bd6"},
    NamedColour{"brown", "#4a3426"},  NamedColour{"white", "#ffffff"},  NamedColour{"black", "#000000"}};

// A palette name is swapped for its hex text and parsed like any other value. Names match in lower
// case only, while hex digits may be in either case.
std::optional<Color> ColourValue(std::string_view value) {
    for (const NamedColour& n : kColourNames)
        if (n.name == value) value = n.hex;
    Color c;
    if (ParseHexColor(value, c)) return c;
    return std::nullopt;
}

// One piece of a text: plain characters, or a tag that may be mark-up.
struct Token {
    enum class Kind { Text, Open, Close } kind = Kind::Text;
    // raw and name are views into the text given to Tokenise, so tokens must not outlive it.
    std::string_view raw;   // as written
    std::string_view name;  // tags: "b", "i", "size", "color"
    TextStyle change;       // opening tags: what they set
    bool matched = false;   // tags: paired with their partner, so mark-up
};

// A tag between '<' and '>', or nullopt when it is none of ours.
std::optional<Token> ReadTag(std::string_view raw) {
    // Tokenise passes at least "<>", so the subtraction cannot wrap.
    std::string_view inner = raw.substr(1, raw.size() - 2);
    Token t;
    t.raw = raw;
    if (!inner.empty() && inner[0] == '/') {
        t.kind = Token::Kind::Close;
        t.name = inner.substr(1);
        if (t.name == "b" || t.name == "i" || t.name == "size" || t.name == "color") return t;
        return std::nullopt;
    }
    t.kind = Token::Kind::Open;
    const size_t eq = inner.find('=');
    t.name = inner.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : inner.substr(eq + 1);
    if (t.name == "b" && eq == std::string_view::npos) t.change.bold = true;
    else if (t.name == "i" && eq == std::string_view::npos) t.change.italic = true;
    else if (t.name == "size") {
        int size = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
        // from_chars stops at the first character that is not part of the number, so the end check
        // refuses "150px". Sizes from 1 to 1000 pass.
        if (error != std::errc() || end != value.data() + value.size() || size <= 0 || size > 1000) return std::nullopt;
        t.change.sizePercent = size;
    } else if (t.name == "color") {
        t.change.color = ColourValue(value);
        if (!t.change.color) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return t;
}

std::vector<Token> Tokenise(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('<', i);
        const size_t close = open == std::string_view::npos ? open : text.find('>', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            tokens.push_back({Token::Kind::Text, text.substr(i)});
            break;
        }
        if (open > i) tokens.push_back({Token::Kind::Text, text.substr(i, open - i)});
        const std::string_view raw = text.substr(open, close - open + 1);
        if (auto tag = ReadTag(raw)) tokens.push_back(*tag);
        else tokens.push_back({Token::Kind::Text, raw});
        i = close + 1;
    }
    // Pair the tags: a closing tag closes the innermost open one of its name
    // only; anything left unpaired is plain text.
    std::vector<size_t> open;
    // In "<b><i>x</b></i>" the innermost open tag at </b> is <i>, so </b> stays unpaired; </i>
    // then pairs with <i>. The result is "<b>" followed by an italic "x</b>". Matched pairs
    // therefore never overlap, which ParseMarkup's style stack relies on.
    for (size_t k = 0; k < tokens.size(); ++k) {
        Token& t = tokens[k];
        if (t.kind == Token::Kind::Open) open.push_back(k);
        else if (t.kind == Token::Kind::Close && !open.empty() && tokens[open.back()].name == t.name) {
            tokens[open.back()].matched = t.matched = true;
            open.pop_back();
        }
    }
    return tokens;
}

// Nested tags add to the style around them: sizes multiply, so 150 inside 200 gives 300, with
// fractions dropped, while an inner colour replaces the outer one.
TextStyle Apply(TextStyle s, const TextStyle& change) {
    s.bold = s.bold || change.bold;
    s.italic = s.italic || change.italic;
    if (change.sizePercent != 100) s.sizePercent = s.sizePercent * change.sizePercent / 100;
    if (change.color) s.color = change.color;
    return s;
}

std::string Wrap(std::string_view open, std::string_view text, std::string_view close) {
    std::string out(open);
    out += text;
    out += close;
    return out;
}

// Colour components may lie outside 0 to 1, so they are clamped before scaling; 0.5 becomes 128.
int Byte(float v) { return int(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255)); }

}  // namespace

// Writes to out only on success. Seven characters fill three parts and leave alpha at 1; nine fill
// all four.
bool ParseHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::vector<TextRun> ParseMarkup(std::string_view text) {
    std::vector<TextRun> runs;
    // The bottom entry is the label's own style. Only matched closing tags pop, each after its
    // opening tag has pushed, so it is never removed.
    std::vector<TextStyle> styles{TextStyle{}};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        // A new run starts only when the style changes, so "a<b></b>c" gives the single run "ac".
        if (runs.empty() || !(runs.back().style == styles.back())) runs.push_back({std::string(), styles.back()});
        runs.back().text += piece;
    };
    for (const Token& t : Tokenise(text)) {
        if (t.kind == Token::Kind::Text || !t.matched) append(t.raw);
        else if (t.kind == Token::Kind::Open) styles.push_back(Apply(styles.back(), t.change));
        else styles.pop_back();
    }
    return runs;
}

std::string StripMarkup(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string out;
    for (const TextRun& run : ParseMarkup(text)) out += run.text;
    return out;
}

std::string MarkupToAnsi(std::string_view text) {
    const auto runs = ParseMarkup(text);
    // Text in the default style throughout goes out without escapes.
    if (runs.size() == 1 && runs[0].style == TextStyle{}) return runs[0].text;
    std::string out;
    for (const TextRun& run : runs) {
        // Escapes add to those already in force, so each run resets first; otherwise plain text
        // after a bold run would stay bold. Size and alpha are not carried over.
        out += "\x1b[0m";
        if (run.style.bold) out += "\x1b[1m";
        if (run.style.italic) out += "\x1b[3m";
        if (const auto& c = run.style.color)
            out += "\x1b[38;2;" + std::to_string(Byte(c->r)) + ";" + std::to_string(Byte(c->g)) + ";" +
                   std::to_string(Byte(c->b)) + "m";
        out += run.text;
    }
    return out + "\x1b[0m";
}

std::string Bold(std::string_view text) { return Wrap("<b>", text, "</b>"); }
std::string Italic(std::string_view text) { return Wrap("<i>", text, "</i>"); }
// A percentage outside 1 to 1000 is refused by ReadTag, so both tags would then show as text.
std::string Sized(std::string_view text, int percent) {
    return Wrap("<size=" + std::to_string(percent) + ">", text, "</size>");
}
std::string Coloured(std::string_view text, std::string_view colour) {
    return Wrap("<color=" + std::string(colour) + ">", text, "</color>");
}

}  // namespace garden
