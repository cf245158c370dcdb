// Asset discovery: every picture under pictures/ and every sound under sounds/
// is found by walking the folders, so adding a file needs no list edited; an
// optional manifest.json adds aliases and overrides.
//
//   file readers   SVG root size, PNG header, WAV header
//   discovery      walking a folder into ids
//   manifest       reading and checking entries
//   Assets         building the tables, lookups

#include "platform/Assets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>

namespace garden {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- file readers

std::optional<std::string> ReadAll(const fs::path& file) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives nullopt, an empty
    // one gives an empty text.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns a view into the same text, without copying. The casts are needed because std::isspace is
// undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A width or height attribute in pixels: unitless or "px"; other units do not count.
std::optional<float> SvgLength(std::string_view s) {
    s = Trim(s);
    // The second Trim allows a space before the unit: "120 px" becomes "120".
    if (s.size() >= 2 && s.substr(s.size() - 2) == "px") s = Trim(s.substr(0, s.size() - 2));
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole text, so "12em" and "50%" are refused, as are zero,
    // negative and infinite values.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

// Reads four numbers separated by spaces or commas and returns the last two: "0 0 200 100" gives
// 200 by 100.
std::optional<Vec2> SvgViewBoxSize(std::string_view s) {
    std::array<float, 4> n{};
    size_t count = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',') {
            ++i;
            continue;
        }
        // A fifth number makes the whole attribute unusable.
        if (count == 4) return std::nullopt;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), n[count]);
        if (ec != std::errc()) return std::nullopt;
        // A successful from_chars uses at least one character, so the loop moves forward.
        i = size_t(end - s.data());
        ++count;
    }
    // Written as !(x > 0) so that NaN, which from_chars can read, is refused as well.
    if (count != 4 || !(n[2] > 0) || !(n[3] > 0)) return std::nullopt;
    return Vec2{n[2], n[3]};
}

// The size of an SVG picture from its root element; throws naming the file.
Vec2 SvgSize(const fs::path& file) {
    // Never returns. The Vec2 result type is there so that callers can write `return fail(...)`.
    auto fail = [&](const std::string& why) -> Vec2 {
        throw std::runtime_error("picture " + file.string() + ": " + why);
    };
    auto text = ReadAll(file);
    if (!text) return fail("cannot be read");
    std::string_view s = *text;
    // A UTF-8 byte order mark may stand before the first tag.
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    size_t i = 0;
    // Skip the prolog: declarations, comments, the document type.
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        // Tested before "<!", which a comment also starts with. substr gives an empty view when i
        // is at the end of the text, so the tests need no length check.
        if (s.substr(i, 4) == "<!--") {
            const size_t end = s.find("-->", i + 4);
            if (end == std::string_view::npos) return fail("unterminated comment");
            i = end + 3;
        } else if (s.substr(i, 2) == "<?") {
            const size_t end = s.find("?>", i + 2);
            if (end == std::string_view::npos) return fail("unterminated declaration");
            i = end + 2;
        } else if (s.substr(i, 2) == "<!") {
            // A document type can hold declarations in square brackets, each with its own '>'.
            // Counting the brackets makes `<!DOCTYPE svg [<!ENTITY a "b">]>` end at the last '>'
            // instead of the first.
            int depth = 0;
            size_t j = i + 2;
            for (; j < s.size(); ++j) {
                if (s[j] == '[') ++depth;
                else if (s[j] == ']') --depth;
                else if (s[j] == '>' && depth <= 0) break;
            }
            if (j >= s.size()) return fail("unterminated document type");
            i = j + 1;
        } else {
            break;
        }
    }
    if (i >= s.size() || s[i] != '<') return fail("no root <svg> element");
    ++i;
    size_t nameEnd = i;
    while (nameEnd < s.size() && !std::isspace(static_cast<unsigned char>(s[nameEnd])) && s[nameEnd] != '>' &&
           s[nameEnd] != '/')
        ++nameEnd;
    std::string_view name = s.substr(i, nameEnd - i);
    // A namespace prefix is dropped, so <svg:svg> counts as <svg>.
    if (auto colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    if (name != "svg") return fail("the root element is <" + std::string(name) + ">, not <svg>");
    i = nameEnd;

    // Views into `text`, valid while it lives. Unset means that the attribute is absent.
    std::optional<std::string_view> width, height, viewBox;
    // Reads one attribute a turn and stops at the end of the root tag; the rest of the picture is
    // not looked at.
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i >= s.size()) return fail("unterminated <svg> tag");
        if (s[i] == '>' || s[i] == '/') break;
        // The name runs up to '=', '>' or a space; spaces around the '=' are skipped afterwards.
        size_t eq = i;
        while (eq < s.size() && s[eq] != '=' && s[eq] != '>' && !std::isspace(static_cast<unsigned char>(s[eq]))) ++eq;
        const std::string_view attr = s.substr(i, eq - i);
        while (eq < s.size() && std::isspace(static_cast<unsigned char>(s[eq]))) ++eq;
        if (eq >= s.size() || s[eq] != '=') return fail("malformed attribute " + std::string(attr));
        ++eq;
        while (eq < s.size() && std::isspace(static_cast<unsigned char>(s[eq]))) ++eq;
        if (eq >= s.size() || (s[eq] != '"' && s[eq] != '\'')) return fail("malformed attribute " + std::string(attr));
        // Looks for the same quote that opened the value, so the other kind may stand inside it,
        // as may '>'.
        const size_t close = s.find(s[eq], eq + 1);
        if (close == std::string_view::npos) return fail("unterminated attribute " + std::string(attr));
        const std::string_view value = s.substr(eq + 1, close - eq - 1);
        // Attributes other than these three are stepped over, but they must still be well formed
        // to find where the next one starts.
        if (attr == "width") width = value;
        else if (attr == "height") height = value;
        else if (attr == "viewBox") viewBox = value;
        i = close + 1;
    }

    // An unusable length such as "100%" is treated like an absent one and leaves the decision to
    // the viewBox.
    const auto w = width ? SvgLength(*width) : std::nullopt;
    const auto h = height ? SvgLength(*height) : std::nullopt;
    if (w && h) return Vec2{*w, *h};
    const auto box = viewBox ? SvgViewBoxSize(*viewBox) : std::nullopt;
    if (box) {
        // One known side is completed from the viewBox's proportions. With a viewBox of 200 by 50,
        // a width of 100 gives a height of 100 * 50 / 200 = 25, and a height of 25 gives a width
        // of 100.
        if (w) return Vec2{*w, *w * box->y / box->x};
        if (h) return Vec2{*h * box->x / box->y, *h};
        return *box;
    }
    return fail("the root <svg> element has no width and height in pixels and no viewBox");
}

uint32_t BigEndian32(const unsigned char* p) {
    // Each byte is widened before the shift: a top byte of 0x80 or more would overflow a signed
    // int. The bytes 0, 0, 1, 0 give 256.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t LittleEndian32(const unsigned char* p) {
    // Lowest byte first, as WAV files store numbers: the bytes 0, 1, 0, 0 give 256.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t LittleEndian16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// The size of a PNG picture from its IHDR header; throws naming the file.
Vec2 PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // chunk name, then 4 each for width and height.
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size()))
        throw std::runtime_error("picture " + file.string() + ": too short for a PNG file");
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature.begin(), signature.end(), h.begin()) || std::string_view(reinterpret_cast<char*>(&h[12]), 4) != "IHDR")
        throw std::runtime_error("picture " + file.string() + ": not a PNG file");
    const uint32_t w = BigEndian32(&h[16]), hgt = BigEndian32(&h[20]);
    if (w == 0 || hgt == 0) throw std::runtime_error("picture " + file.string() + ": PNG header gives a zero size");
    return Vec2{float(w), float(hgt)};
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The lower-cased extension picks the reader, so "ROSE.PNG" is read as a PNG. Discovery finds no
// other extensions, but a manifest entry can name one, and that ends in the exception.
Vec2 NaturalSize(const fs::path& file) {
    const std::string ext = Lower(file.extension().string());
    if (ext == ".svg") return SvgSize(file);
    if (ext == ".png") return PngSize(file);
    throw std::runtime_error("picture " + file.string() + ": only .svg and .png pictures are read");
}

// Seconds of sound in a PCM (integer or float) WAV file; nullopt when the file
// is not one.
std::optional<float> ReadWavLength(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; the max keeps that from turning into a huge unsigned size.
    const auto fileSize = uint64_t(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
    if (std::string_view(reinterpret_cast<char*>(&riff[0]), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(&riff[8]), 4) != "WAVE")
        return std::nullopt;

    bool haveFormat = false;
    uint32_t rate = 0, frameBytes = 0;
    // The first chunk follows the 12-byte RIFF header. The position has 64 bits so that adding a
    // 32-bit chunk size cannot wrap round.
    uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        std::array<unsigned char, 8> head{};
        in.seekg(std::streamoff(pos));
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
        const std::string_view id(reinterpret_cast<char*>(head.data()), 4);
        const uint32_t size = LittleEndian32(&head[4]);
        const uint64_t body = pos + 8;
        if (id == "fmt ") {
            // The fields read below end at byte 16, so a shorter chunk cannot describe the sound.
            if (size < 16) return std::nullopt;
            std::array<unsigned char, 40> f{};
            // At most 40 bytes are read. A longer chunk is still stepped over in full, because the
            // next position comes from `size`.
            const size_t n = std::min<size_t>(size, f.size());
            if (!in.read(reinterpret_cast<char*>(f.data()), std::streamsize(n))) return std::nullopt;
            uint16_t format = LittleEndian16(&f[0]);
            const uint16_t channels = LittleEndian16(&f[2]);
            rate = LittleEndian32(&f[4]);
            const uint16_t bits = LittleEndian16(&f[14]);
            if (format == 0xFFFE) {  // extensible: the real format leads the sub-format GUID
                // The sub-format starts at byte 24 and two bytes of it are needed.
                if (n < 26) return std::nullopt;
                format = LittleEndian16(&f[24]);
            }
            // Limiting the bit depths to whole bytes, together with the check for zero channels,
            // keeps frameBytes above zero for the division below.
            const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floating = format == 3 && (bits == 32 || bits == 64);
            if (!(integer || floating) || channels == 0 || rate == 0) return std::nullopt;
            // A frame is one sample for every channel: 2 channels of 16 bits make 4 bytes.
            frameBytes = uint32_t(channels) * (bits / 8u);
            haveFormat = true;
        } else if (id == "data") {
            // Without the format the byte count cannot be turned into time, so "fmt " must come
            // before "data".
            if (!haveFormat) return std::nullopt;
            // A truncated file plays what it holds.
            const uint64_t bytes = std::min<uint64_t>(size, fileSize - body);
            // The whole-number division drops an incomplete last frame. For example, 176400 bytes
            // of 4-byte frames are 44100 frames, which is one second at a rate of 44100.
            return float(double(bytes / frameBytes) / rate);
        }
        // Chunks start at even offsets, so an odd one has a padding byte: a size of 5 moves on by
        // 8 + 5 + 1 = 14.
        pos = body + size + (size & 1u);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- discovery

// Files under `root` with one of `extensions`, by id (the path relative to
// `root` without extension, "/" separated), sorted.
std::map<std::string, fs::path> Discover(const fs::path& root, std::span<const std::string_view> extensions,
                                         std::string_view what) {
    std::map<std::string, fs::path> found;
    std::error_code ec;
    // A missing folder means no assets of this kind and is not an error.
    if (!fs::is_directory(root, ec)) return found;
    std::vector<fs::path> files;
    // The error_code forms keep the walk from throwing. If it fails part way, the files found so
    // far are kept.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = Lower(it->path().extension().string());
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) files.push_back(it->path());
    }
    // Directory order differs between systems; sorting makes the error for a doubled id name the
    // two files in the same order everywhere.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        fs::path rel = file.lexically_relative(root);
        // Removes the last extension and nothing more. With the "/" separators of generic_string,
        // flowers/rose.svg below the root gets the id "flowers/rose".
        rel.replace_extension();
        const std::string id = rel.generic_string();
        // emplace leaves an existing id alone, which is how rose.svg and rose.png in one folder
        // are caught. The exception is not handled in Load and leaves the Assets constructor.
        auto [it, added] = found.emplace(id, file);
        if (!added)
            throw std::runtime_error(std::string(what) + " id \"" + id + "\" is given by two files: " +
                                     it->second.string() + " and " + file.string());
    }
    return found;
}

// Makes two spellings of one path comparable by resolving links and "..", also for a file that
// does not exist. If that fails, the path is tidied as text.
fs::path SameFileKey(const fs::path& p) {
    std::error_code ec;
    auto c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

using Json = nlohmann::json;

// An asset's definition before its file is read: the file, and the manifest
// entry's settings beyond "file" (checked against its kind's settings).
struct AssetDef {
    fs::path file;
    Json settings = Json::object();
    std::string origin;  // message prefix naming the manifest entry; empty when discovered
};

// A manifest setting a kind allows beside "file", with the rule its value keeps.
struct AssetSetting {
    std::string_view key;
    bool (*valid)(const Json& value);
    std::string_view rule;  // said when the value breaks it
};

bool IsPositiveSize(const Json& v) {
    // The order matters: the length is checked before the elements, and the type before get, so a
    // wrong value gives false instead of an exception.
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() && v[0].get<double>() > 0 &&
           v[1].get<double>() > 0;
}
bool IsPositiveNumber(const Json& v) { return v.is_number() && v.get<double>() > 0; }

// Lower case and with the dot, because Discover compares them with a lower-cased extension.
constexpr std::string_view kPictureExtensions[] = {".svg", ".png"};
constexpr std::string_view kSoundExtensions[] = {".wav"};

constexpr AssetSetting kPictureSettings[] = {
    {"size", IsPositiveSize, "\"size\" must be [width, height] in pixels, both above 0"},
    {"pixelsPerUnit", IsPositiveNumber, "\"pixelsPerUnit\" must be a number above 0"},
};

}  // namespace

// ---------------------------------------------------------------- kinds

// Everything the table knows of a kind of asset, one row per kind.
struct Assets::Loader {
    struct Kind {
        // Must equal the row's position in the table, which the static_assert in Kinds checks.
        AssetKind kind;
        std::string_view noun;                          // "picture"
        std::string_view folder;                        // under the assets folder; also its manifest section
        std::span<const std::string_view> extensions;   // of its files, lower case
        std::span<const AssetSetting> settings;         // what a manifest entry may set beside "file"
        // The asset `id` read from `def`; an unusable file gives an asset
        // marked `missing` and the reason, naming the file, in `problem`.
        Asset (*read)(const std::string& id, const AssetDef& def, std::string& problem);
        std::string_view whenMissing;  // what a missing one does, for messages
    };

    static Asset ReadPicture(const std::string& id, const AssetDef& def, std::string& problem) {
        Sprite s;
        s.id = id;
        s.file = def.file;
        // A size from the manifest replaces reading the file's header, so the contents of such a
        // picture are not checked here.
        const Json* size = def.settings.contains("size") ? &def.settings.at("size") : nullptr;
        std::error_code ec;
        // Existence is checked even when the manifest gives a size, so a missing file is reported
        // in both cases.
        if (!fs::is_regular_file(def.file, ec)) {
            s.missing = true;
            problem = "picture " + def.file.string() + ": no such file";
        } else if (!size) {
            try {
                s.size = NaturalSize(def.file);
            } catch (const std::runtime_error& e) {
                // A broken picture becomes a missing asset with a reason, so one bad file does not
                // stop the loading of the others.
                s.missing = true;
                problem = e.what();
            }
        }
        // Set for a missing picture as well, so it still has the size its manifest entry asked
        // for.
        if (size) s.size = Vec2{(*size)[0].get<float>(), (*size)[1].get<float>()};
        if (def.settings.contains("pixelsPerUnit")) s.pixelsPerUnit = def.settings.at("pixelsPerUnit").get<float>();
        return s;
    }

    static Asset ReadSound(const std::string& id, const AssetDef& def, std::string& problem) {
        const auto length = ReadWavLength(def.file);
        std::error_code ec;
        if (!length)
            problem = "sound " + def.file.string() +
                      (fs::is_regular_file(def.file, ec) ? ": not a readable PCM WAV file" : ": no such file");
        // An unreadable sound keeps its id and file with a length of 0. The `missing` flag tells
        // it from a readable file without samples.
        AudioClip clip{id, def.file, length.value_or(0.0f)};
        clip.missing = !length;
        return clip;
    }

    // The kinds table, in the order of AssetKind.
    static const std::array<Kind, kAssetKindCount>& Kinds() {
        static constexpr std::array<Kind, kAssetKindCount> kinds{{
            {AssetKind::Picture, "picture", "pictures", kPictureExtensions, kPictureSettings, ReadPicture,
             "drawn as a placeholder"},
            {AssetKind::Sound, "sound", "sounds", kSoundExtensions, {}, ReadSound, "plays silence"},
        }};
        // Of uses the enum value as an index, so a row out of order would give one kind the
        // settings and reader of another. This stops the build instead.
        static_assert([] {
            for (size_t i = 0; i < kinds.size(); ++i)
                if (size_t(kinds[i].kind) != i) return false;
            return true;
        }(), "one row per AssetKind, in its order");
        return kinds;
    }
    static const Kind& Of(AssetKind kind) { return Kinds()[size_t(kind)]; }
    // Null for an unknown section name, which the constructor uses to report it.
    static const Kind* OfSection(std::string_view section) {
        for (const Kind& kind : Kinds())
            if (kind.folder == section) return &kind;
        return nullptr;
    }
    static const AssetSetting* FindSetting(const Kind& kind, std::string_view key) {
        for (const AssetSetting& setting : kind.settings)
            if (setting.key == key) return &setting;
        return nullptr;
    }

    // The manifest section of `kind`. An unusable entry is left out with a
    // line in `problems` naming the manifest and the entry; an entry whose
    // file is missing is kept (its id stays known) and read as missing.
    static std::vector<std::pair<std::string, AssetDef>> ReadSection(const Kind& kind, const Json& doc,
                                                                     const fs::path& manifest, const fs::path& dir,
                                                                     std::vector<std::string>& problems) {
        std::vector<std::pair<std::string, AssetDef>> out;
        const std::string section(kind.folder);
        if (!doc.contains(section)) return out;
        const Json& entries = doc.at(section);
        if (!entries.is_object()) {
            problems.push_back(manifest.string() + ": \"" + section + "\" must be an object of id → entry; left out");
            return out;
        }
        std::vector<std::string> keys{"\"file\""};
        for (const AssetSetting& s : kind.settings) keys.push_back("\"" + std::string(s.key) + "\"");
        // Builds the list for the unknown key message: commas, with " or " before the last.
        // Pictures get "file", "size" or "pixelsPerUnit" and sounds just "file".
        std::string expected = keys.front();
        for (size_t i = 1; i < keys.size(); ++i) expected += (i + 1 == keys.size() ? " or " : ", ") + keys[i];

        // The try block is the loop's body, so a bad entry is dropped alone and the next one is
        // still read.
        for (const auto& [id, entry] : entries.items()) try {
            AssetDef def;
            // Set before the first check, since fail puts it in front of its message. Load uses it
            // again for problems with the file.
            def.origin = manifest.string() + ": " + section + " entry \"" + id + "\": ";
            auto fail = [&](std::string_view why) { throw std::runtime_error(def.origin + std::string(why)); };
            if (!entry.is_object()) fail("must be an object with \"file\"");
            for (const auto& [key, value] : entry.items()) {
                if (key == "file") {
                    // The type is checked before get because the JSON library's own exceptions are
                    // not runtime_errors and would pass the catch below.
                    if (!value.is_string() || value.get<std::string>().empty()) fail("\"file\" must be a path text");
                    def.file = value.get<std::string>();
                    continue;
                }
                const AssetSetting* setting = FindSetting(kind, key);
                if (!setting) fail("unknown key \"" + key + "\" (expected " + expected + ")");
                // The settings stored here have passed their check, so ReadPicture can convert
                // them without testing again.
                if (!setting->valid(value)) fail(setting->rule);
                def.settings[key] = value;
            }
            if (def.file.empty()) fail("has no \"file\"");
            // A path is taken relative to the assets folder; an absolute one replaces the folder,
            // as the path operator / does.
            def.file = dir / def.file;
            out.emplace_back(id, std::move(def));
        } catch (const std::runtime_error& e) {
            problems.push_back(std::string(e.what()) + "; left out");
        }
        return out;
    }

    // Every asset of `kind`: its discovered files, then the manifest's
    // entries. An entry for a discovered id overrides it; an entry that names
    // the file of a known asset and sets nothing else is an alias of it.
    static void Load(Assets& assets, const Kind& kind, const Json& doc, const fs::path& manifest) {
        std::map<std::string, AssetDef> defs;
        for (auto& [id, file] : Discover(assets.dir_ / kind.folder, kind.extensions, kind.noun))
            defs[id].file = file;
        std::map<std::string, std::string> aliases;  // alias → id
        const auto entries = ReadSection(kind, doc, manifest, assets.dir_, assets.problems_);
        // Overrides go in first, before any alias is looked for. That way aliases are compared
        // with the final definitions, whatever the order of the manifest's entries.
        for (const auto& [id, def] : entries)
            if (defs.count(id)) defs[id] = def;
        for (const auto& [id, def] : entries) {
            if (defs.count(id)) continue;
            // An entry with a setting is an asset of its own even if another id uses the same
            // file.
            if (def.settings.empty()) {
                const auto key = SameFileKey(def.file);
                // The target must have no settings either, or the alias would take over, for
                // example, a size that its own entry never gave.
                auto same = std::find_if(defs.begin(), defs.end(), [&](const auto& d) {
                    return d.second.settings.empty() && SameFileKey(d.second.file) == key;
                });
                if (same != defs.end()) {
                    aliases[id] = same->first;
                    continue;
                }
            }
            // From here on this id can itself be the target of a later entry that names the same
            // file.
            defs[id] = def;
        }
        for (const auto& [id, def] : defs) {
            std::string problem;
            Asset asset = kind.read(id, def, problem);
            // A problem adds a line but does not skip the asset: it goes into the table marked
            // missing, so its id stays known.
            if (!problem.empty())
                assets.problems_.push_back(def.origin + problem + "; " + std::string(kind.whenMissing));
            assets.AddAsset(kind.kind, id, std::move(asset));
        }
        // Aliases come last because AddAlias needs its target to be in the table already.
        for (const auto& [alias, id] : aliases) assets.AddAlias(kind.kind, alias, id);
    }
};

std::string_view AssetNoun(AssetKind kind) { return Assets::Loader::Of(kind).noun; }

// ---------------------------------------------------------------- Assets

Assets::Assets(fs::path assetsDir) : dir_(std::move(assetsDir)) {
    // No folder name, or a folder that is not there, leaves the tables empty without noting a
    // problem.
    if (dir_.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) return;

    const fs::path manifest = dir_ / "manifest.json";
    // Stays an empty object when there is no manifest, so Load runs the same way and finds no
    // sections.
    Json doc = Json::object();
    if (fs::exists(manifest, ec)) {
        // A manifest that cannot be used is left out whole: the discovered
        // files still give every asset its own id.
        auto text = ReadAll(manifest);
        try {
            // An unreadable file, bad JSON and a root that is not an object all end in the one
            // catch below.
            if (!text) throw std::runtime_error("cannot be read");
            doc = Json::parse(*text);
            if (!doc.is_object()) throw std::runtime_error("must be an object");
        } catch (const std::exception& e) {
            problems_.push_back(manifest.string() + ": " +
                                (dynamic_cast<const Json::parse_error*>(&e) ? "bad JSON: " : "") + e.what() +
                                "; the manifest is left out");
            // Needed because a parsed root of the wrong type is still in `doc` at this point.
            doc = Json::object();
        }
        std::string sections;
        for (const Loader::Kind& kind : Loader::Kinds())
            sections += (sections.empty() ? "\"" : " or \"") + std::string(kind.folder) + "\"";
        // An unknown section is reported and has no other effect, since Load asks for sections by
        // its kinds' folder names.
        for (const auto& [key, value] : doc.items())
            if (!Loader::OfSection(key))
                problems_.push_back(manifest.string() + ": unknown section \"" + key + "\" (expected " + sections +
                                    "); left out");
    }
    for (const Loader::Kind& kind : Loader::Kinds()) Loader::Load(*this, kind, doc, manifest);
}

const Assets::Asset* Assets::FindAsset(AssetKind kind, std::string_view id) const {
    const Table& table = table_[size_t(kind)];
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second.asset();
}

Assets::Asset& Assets::AddAsset(AssetKind kind, const std::string& id, Asset asset) {
    // Creates an empty entry when the id is new.
    Entry& entry = table_[size_t(kind)][id];
    // Replaced in place: fields holding the old entry keep a valid pointer.
    if (entry.own) {
        *entry.own = std::move(asset);
    } else {
        entry.own = std::make_unique<Asset>(std::move(asset));
        // The id may have been an alias until now; from here the entry has its own asset.
        entry.aliasOf = nullptr;
    }
    return *entry.own;
}

void Assets::AddAlias(AssetKind kind, const std::string& alias, const std::string& id) {
    Table& table = table_[size_t(kind)];
    // Throws if the id is unknown, so an alias cannot be made to point at nothing.
    const Asset* target = &table.at(id).asset();
    // The alias owns nothing and points at the target's asset. That pointer survives a later
    // AddAsset for the target, which writes into the same object. Whatever the alias name held
    // before is replaced.
    table[alias] = Entry{nullptr, target};
}

void Assets::ReportMissing(AssetKind kind, std::string_view id, std::string_view where) {
    // Without a receiver the search for a similar id is skipped too.
    if (!report_) return;
    std::string line = std::string(AssetNoun(kind)) + " \"" + std::string(id) + "\" is missing; " +
                       std::string(Loader::Of(kind).whenMissing);
    if (!where.empty()) line += " (" + std::string(where) + ")";
    // A full line reads: picture "rsoe" is missing; drawn as a placeholder (where) (did you mean
    // "rose"?).
    report_(line + DidYouMean(kind, id));
}

namespace {

// Letters changed, added, dropped or swapped with a neighbour to turn `a`
// into `b` (the optimal string alignment distance).
size_t SpellingDistance(std::string_view a, std::string_view b) {
    const size_t n = a.size(), m = b.size();
    // d[i][j] is the distance between the first i letters of `a` and the first j letters of `b`.
    // The first row and column are against an empty text, so they count the letters.
    std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
    for (size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            // The cheapest of dropping a letter, adding one, or changing one, where an equal
            // letter costs nothing.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap of neighbours counts as one step: "rsoe" is 1 away from "rose", where two
            // changed letters would make 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

}  // namespace

std::string Assets::NearestId(AssetKind kind, std::string_view id) const {
    // A third of the id's letters at most (and at least two): further off is
    // a different name, not a slip of the keyboard.
    const size_t limit = std::max<size_t>(2, id.size() / 3);
    std::string best;
    // Starting one above the limit lets the comparison below refuse anything further off than the
    // limit. On a tie the id met first stays.
    size_t bestDistance = limit + 1;
    for (const auto& [known, entry] : table_[size_t(kind)]) {
        // The id asked for can be in the table itself, marked missing, and would win with a
        // distance of 0.
        if (known == id) continue;
        // Suggesting an asset that is missing too would not help.
        if (std::visit([](const auto& a) { return a.missing; }, entry.asset())) continue;
        const size_t distance = SpellingDistance(id, known);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = known;
        }
    }
    return best;
}

std::string Assets::DidYouMean(AssetKind kind, std::string_view id) const {
    const std::string nearest = NearestId(kind, id);
    return nearest.empty() ? std::string() : " (did you mean \"" + nearest + "\"?)";
}

std::vector<const Sprite*> Assets::AllSprites() const {
    std::vector<const Sprite*> out;
    for (const auto& [id, entry] : table_[size_t(AssetKind::Picture)])
        if (entry.own) out.push_back(&std::get<Sprite>(*entry.own));
    return out;
}

// A file that cannot be read gives 0, the same as one without samples; ReadWavLength tells the two
// apart.
float WavLength(const fs::path& file) { return ReadWavLength(file).value_or(0.0f); }

}  // namespace garden
