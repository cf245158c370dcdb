// Loader internals shared by the parser and the builder: reading JSON with
// positions in messages, describing values, and the value-shape query codecs use.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace garden {

// Reads and parses a JSON file. Throws LoadError naming `display` (unreadable
// file, or bad JSON with its line and column).
nlohmann::json LoadJsonFile(const std::filesystem::path& file, const std::string& display);
// The same for text already in memory.
nlohmann::json ParseJsonText(std::string_view text, const std::string& display);

// A short description of a value for "expected ..., got ..." messages.
std::string DescribeJson(const nlohmann::json& v);
// "a, b, c": for messages that list the valid choices.
std::string JoinNames(const std::vector<std::string>& names);

// Implemented by field readers that can tell what shape the value has before
// it is read, so a codec can accept more than one form (a colour as a list or
// as "#RRGGBB").
class ValueShape {
public:
    virtual bool IsString() const = 0;

protected:
    ~ValueShape() = default;
};

}  // namespace garden
