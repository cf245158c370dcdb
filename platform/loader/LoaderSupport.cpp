/*
 * Turns JSON text into a document and puts JSON values into words for messages. Loading a file
 * reads its bytes and passes them to the same text parser, so both ways in report bad JSON alike.
 * Failures to read or parse leave as LoadError, with the caller's display name in front.
 */
#include "platform/loader/LoaderSupport.h"

#include <fstream>
#include <sstream>

#include "platform/loader/SceneLoader.h"

namespace garden {

using nlohmann::json;

json ParseJsonText(std::string_view text, const std::string& display) {
    try {
        return json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        // Our own line and column: the library's wording differs between versions.
        const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string reason = e.what();
        // The library puts its exception id and its own position before the first ": "; only the
        // reason after it is kept.
        if (const size_t colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
        throw LoadError(display + ": bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                        ": " + reason);
    } catch (const json::exception& e) {
        throw LoadError(display + ": bad JSON: " + e.what());
    }
}

json LoadJsonFile(const std::filesystem::path& file, const std::string& display) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(display + ": cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file does not set badbit on `in`, so it goes on to the parser and is reported there
    // as bad JSON.
    if (in.bad()) throw LoadError(display + ": cannot read the file");
    return ParseJsonText(text.str(), display);
}

std::string DescribeJson(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "the number " + v.dump();
        case json::value_t::string: {
            std::string s = v.dump();
            // The dump is in quotes and the cut loses the closing one, so the suffix puts it back.
            if (s.size() > 60) s = s.substr(0, 57) + "...\"";
            return "the text " + s;
        }
        case json::value_t::array: return "a list of " + std::to_string(v.size());
        case json::value_t::object: return "an object";
        default: return "an unusable value";
    }
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out.empty() ? "none" : out;
}

}  // namespace garden
