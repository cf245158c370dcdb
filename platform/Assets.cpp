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
#include <stdexcept>

namespace garden {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- file readers

std::optional<std::string> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A width or height attribute in pixels: unitless or "px"; other units do not count.
std::optional<float> SvgLength(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && s.substr(s.size() - 2) == "px") s = Trim(s.substr(0, s.size() - 2));
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

std::optional<Vec2> SvgViewBoxSize(std::string_view s) {
    std::array<float, 4> n{};
    size_t count = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ',') {
            ++i;
            continue;
        }
        if (count == 4) return std::nullopt;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), n[count]);
        if (ec != std::errc()) return std::nullopt;
        i = size_t(end - s.data());
        ++count;
    }
    if (count != 4 || !(n[2] > 0) || !(n[3] > 0)) return std::nullopt;
    return Vec2{n[2], n[3]};
}

// The size of an SVG picture from its root element; throws naming the file.
Vec2 SvgSize(const fs::path& file) {
    auto fail = [&](const std::string& why) -> Vec2 {
        throw std::runtime_error("picture " + file.string() + ": " + why);
    };
    auto text = ReadAll(file);
    if (!text) return fail("cannot be read");
    std::string_view s = *text;
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    size_t i = 0;
    // Skip the prolog: declarations, comments, the document type.
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (s.substr(i, 4) == "<!--") {
            const size_t end = s.find("-->", i + 4);
            if (end == std::string_view::npos) return fail("unterminated comment");
            i = end + 3;
        } else if (s.substr(i, 2) == "<?") {
            const size_t end = s.find("?>", i + 2);
            if (end == std::string_view::npos) return fail("unterminated declaration");
            i = end + 2;
        } else if (s.substr(i, 2) == "<!") {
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
    if (auto colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    if (name != "svg") return fail("the root element is <" + std::string(name) + ">, not <svg>");
    i = nameEnd;

    std::optional<std::string_view> width, height, viewBox;
    for (;;) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i >= s.size()) return fail("unterminated <svg> tag");
        if (s[i] == '>' || s[i] == '/') break;
        size_t eq = i;
        while (eq < s.size() && s[eq] != '=' && s[eq] != '>' && !std::isspace(static_cast<unsigned char>(s[eq]))) ++eq;
        const std::string_view attr = s.substr(i, eq - i);
        while (eq < s.size() && std::isspace(static_cast<unsigned char>(s[eq]))) ++eq;
        if (eq >= s.size() || s[eq] != '=') return fail("malformed attribute " + std::string(attr));
        ++eq;
        while (eq < s.size() && std::isspace(static_cast<unsigned char>(s[eq]))) ++eq;
        if (eq >= s.size() || (s[eq] != '"' && s[eq] != '\'')) return fail("malformed attribute " + std::string(attr));
        const size_t close = s.find(s[eq], eq + 1);
        if (close == std::string_view::npos) return fail("unterminated attribute " + std::string(attr));
        const std::string_view value = s.substr(eq + 1, close - eq - 1);
        if (attr == "width") width = value;
        else if (attr == "height") height = value;
        else if (attr == "viewBox") viewBox = value;
        i = close + 1;
    }

    const auto w = width ? SvgLength(*width) : std::nullopt;
    const auto h = height ? SvgLength(*height) : std::nullopt;
    if (w && h) return Vec2{*w, *h};
    const auto box = viewBox ? SvgViewBoxSize(*viewBox) : std::nullopt;
    if (box) {
        if (w) return Vec2{*w, *w * box->y / box->x};
        if (h) return Vec2{*h * box->x / box->y, *h};
        return *box;
    }
    return fail("the root <svg> element has no width and height in pixels and no viewBox");
}

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t LittleEndian16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// The size of a PNG picture from its IHDR header; throws naming the file.
Vec2 PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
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
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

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
    const auto fileSize = uint64_t(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
    if (std::string_view(reinterpret_cast<char*>(&riff[0]), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(&riff[8]), 4) != "WAVE")
        return std::nullopt;

    bool haveFormat = false;
    uint32_t rate = 0, frameBytes = 0;
    uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        std::array<unsigned char, 8> head{};
        in.seekg(std::streamoff(pos));
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
        const std::string_view id(reinterpret_cast<char*>(head.data()), 4);
        const uint32_t size = LittleEndian32(&head[4]);
        const uint64_t body = pos + 8;
        if (id == "fmt ") {
            if (size < 16) return std::nullopt;
            std::array<unsigned char, 40> f{};
            const size_t n = std::min<size_t>(size, f.size());
            if (!in.read(reinterpret_cast<char*>(f.data()), std::streamsize(n))) return std::nullopt;
            uint16_t format = LittleEndian16(&f[0]);
            const uint16_t channels = LittleEndian16(&f[2]);
            rate = LittleEndian32(&f[4]);
            const uint16_t bits = LittleEndian16(&f[14]);
            if (format == 0xFFFE) {  // extensible: the real format leads the sub-format GUID
                if (n < 26) return std::nullopt;
                format = LittleEndian16(&f[24]);
            }
            const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floating = format == 3 && (bits == 32 || bits == 64);
            if (!(integer || floating) || channels == 0 || rate == 0) return std::nullopt;
            frameBytes = uint32_t(channels) * (bits / 8u);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return std::nullopt;
            // A truncated file plays what it holds.
            const uint64_t bytes = std::min<uint64_t>(size, fileSize - body);
            return float(double(bytes / frameBytes) / rate);
        }
        pos = body + size + (size & 1u);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- discovery

// Files under `root` with one of `extensions`, by id (the path relative to
// `root` without extension, "/" separated), sorted.
std::map<std::string, fs::path> Discover(const fs::path& root, std::initializer_list<std::string_view> extensions,
                                         const char* what) {
    std::map<std::string, fs::path> found;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return found;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = Lower(it->path().extension().string());
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        fs::path rel = file.lexically_relative(root);
        rel.replace_extension();
        const std::string id = rel.generic_string();
        auto [it, added] = found.emplace(id, file);
        if (!added)
            throw std::runtime_error(std::string(what) + " id \"" + id + "\" is given by two files: " +
                                     it->second.string() + " and " + file.string());
    }
    return found;
}

fs::path SameFileKey(const fs::path& p) {
    std::error_code ec;
    auto c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// ---------------------------------------------------------------- manifest

struct PictureDef {
    fs::path file;
    std::optional<Vec2> size;
    std::optional<float> pixelsPerUnit;
    std::string origin;  // message prefix naming the manifest entry; empty when discovered
};

struct SoundDef {
    fs::path file;
    std::string origin;
};

struct ManifestEntry {
    std::string id;  // the entry's file is checked when the asset is read
    fs::path file;
    std::optional<Vec2> size;
    std::optional<float> pixelsPerUnit;
    std::string origin;
};

using Json = nlohmann::json;

// Reads one section ("pictures" or "sounds"); throws naming the manifest and entry.
// Reads one section ("pictures" or "sounds"). An unusable entry is left out
// with a line in `problems` naming the manifest and the entry; an entry whose
// file is missing is kept (its id stays known) and marked by `missing`.
std::vector<ManifestEntry> ReadSection(const Json& doc, const char* section, const fs::path& manifest,
                                       const fs::path& dir, bool picture, std::vector<std::string>& problems) {
    std::vector<ManifestEntry> out;
    if (!doc.contains(section)) return out;
    const Json& entries = doc.at(section);
    if (!entries.is_object()) {
        problems.push_back(manifest.string() + ": \"" + section + "\" must be an object of id → entry; left out");
        return out;
    }
    for (const auto& [id, entry] : entries.items()) try {
        ManifestEntry e;
        e.id = id;
        e.origin = manifest.string() + ": " + section + " entry \"" + id + "\": ";
        auto fail = [&](const std::string& why) { throw std::runtime_error(e.origin + why); };
        if (!entry.is_object()) fail("must be an object with \"file\"");
        for (const auto& [key, value] : entry.items()) {
            if (key == "file") {
                if (!value.is_string() || value.get<std::string>().empty()) fail("\"file\" must be a path text");
                e.file = value.get<std::string>();
            } else if (picture && key == "size") {
                if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
                    !(value[0].get<double>() > 0) || !(value[1].get<double>() > 0))
                    fail("\"size\" must be [width, height] in pixels, both above 0");
                e.size = Vec2{value[0].get<float>(), value[1].get<float>()};
            } else if (picture && key == "pixelsPerUnit") {
                if (!value.is_number() || !(value.get<double>() > 0)) fail("\"pixelsPerUnit\" must be a number above 0");
                e.pixelsPerUnit = value.get<float>();
            } else {
                fail("unknown key \"" + key + "\" (expected " +
                     (picture ? "\"file\", \"size\" or \"pixelsPerUnit\"" : "\"file\"") + ")");
            }
        }
        if (e.file.empty()) fail("has no \"file\"");
        e.file = dir / e.file;
        out.push_back(std::move(e));
    } catch (const std::runtime_error& e) {
        problems.push_back(std::string(e.what()) + "; left out");
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- Assets

Assets::Assets(fs::path assetsDir) : dir_(std::move(assetsDir)) {
    if (dir_.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) return;

    std::map<std::string, PictureDef> pictures;
    for (auto& [id, file] : Discover(dir_ / "pictures", {".svg", ".png"}, "picture"))
        pictures[id] = PictureDef{file, std::nullopt, std::nullopt, {}};
    std::map<std::string, SoundDef> sounds;
    for (auto& [id, file] : Discover(dir_ / "sounds", {".wav"}, "sound")) sounds[id] = SoundDef{file, {}};

    std::map<std::string, std::string> pictureAliases, soundAliases;  // alias → id
    const fs::path manifest = dir_ / "manifest.json";
    Json doc = Json::object();
    if (fs::exists(manifest, ec)) {
        // A manifest that cannot be used is left out whole: the discovered
        // files still give every picture and sound their own id.
        auto text = ReadAll(manifest);
        try {
            if (!text) throw std::runtime_error("cannot be read");
            doc = Json::parse(*text);
            if (!doc.is_object()) throw std::runtime_error("must be an object");
        } catch (const std::exception& e) {
            problems_.push_back(manifest.string() + ": " +
                                (dynamic_cast<const Json::parse_error*>(&e) ? "bad JSON: " : "") + e.what() +
                                "; the manifest is left out");
            doc = Json::object();
        }
        for (const auto& [key, value] : doc.items())
            if (key != "pictures" && key != "sounds")
                problems_.push_back(manifest.string() + ": unknown section \"" + key +
                                    "\" (expected \"pictures\" or \"sounds\"); left out");

        // An entry for a discovered id overrides it; an entry that names the
        // file of a known picture and changes nothing else is an alias of it
        // (the same Sprite, so the two ids compare as the same picture).
        const auto pictureEntries = ReadSection(doc, "pictures", manifest, dir_, true, problems_);
        for (const ManifestEntry& e : pictureEntries) {
            if (!pictures.count(e.id)) continue;
            PictureDef& def = pictures[e.id];
            def.file = e.file;
            def.size = e.size;
            def.pixelsPerUnit = e.pixelsPerUnit;
            def.origin = e.origin;
        }
        for (const ManifestEntry& e : pictureEntries) {
            if (pictures.count(e.id)) continue;
            if (!e.size && !e.pixelsPerUnit) {
                const auto key = SameFileKey(e.file);
                auto same = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) {
                    return !p.second.size && !p.second.pixelsPerUnit && SameFileKey(p.second.file) == key;
                });
                if (same != pictures.end()) {
                    pictureAliases[e.id] = same->first;
                    continue;
                }
            }
            pictures[e.id] = PictureDef{e.file, e.size, e.pixelsPerUnit, e.origin};
        }

        const auto soundEntries = ReadSection(doc, "sounds", manifest, dir_, false, problems_);
        for (const ManifestEntry& e : soundEntries)
            if (sounds.count(e.id)) sounds[e.id] = SoundDef{e.file, e.origin};
        for (const ManifestEntry& e : soundEntries) {
            if (sounds.count(e.id)) continue;
            const auto key = SameFileKey(e.file);
            auto same = std::find_if(sounds.begin(), sounds.end(),
                                     [&](const auto& s) { return SameFileKey(s.second.file) == key; });
            if (same != sounds.end()) soundAliases[e.id] = same->first;
            else sounds[e.id] = SoundDef{e.file, e.origin};
        }
    }

    for (auto& [id, def] : pictures) {
        Sprite s;
        s.id = id;
        s.file = def.file;
        std::error_code missing;
        if (!fs::is_regular_file(def.file, missing)) {
            s.missing = true;
            problems_.push_back(def.origin + "picture " + def.file.string() + ": no such file; drawn as a placeholder");
        } else if (!def.size) {
            try {
                s.size = NaturalSize(def.file);
            } catch (const std::runtime_error& e) {
                s.missing = true;
                problems_.push_back(def.origin + e.what() + "; drawn as a placeholder");
            }
        }
        if (def.size) s.size = *def.size;
        if (def.pixelsPerUnit) s.pixelsPerUnit = *def.pixelsPerUnit;
        AddSprite(std::move(s));
    }
    for (auto& [id, def] : sounds) {
        const auto length = ReadWavLength(def.file);
        std::error_code missing;
        if (!length)
            problems_.push_back(def.origin + "sound " + def.file.string() +
                                (fs::is_regular_file(def.file, missing) ? ": not a readable PCM WAV file"
                                                                        : ": no such file") +
                                "; plays silence");
        AudioClip clip{id, def.file, length.value_or(0.0f)};
        clip.missing = !length;
        AddClip(std::move(clip));
    }
    for (auto& [alias, id] : pictureAliases) spriteAliases_[alias] = sprites_.at(id).get();
    for (auto& [alias, id] : soundAliases) clipAliases_[alias] = clips_.at(id).get();
}

const Sprite* Assets::FindSprite(std::string_view id) const {
    if (auto it = sprites_.find(id); it != sprites_.end()) return it->second.get();
    if (auto it = spriteAliases_.find(id); it != spriteAliases_.end()) return it->second;
    return nullptr;
}

const AudioClip* Assets::FindClip(std::string_view id) const {
    if (auto it = clips_.find(id); it != clips_.end()) return it->second.get();
    if (auto it = clipAliases_.find(id); it != clipAliases_.end()) return it->second;
    return nullptr;
}

const Sprite& Assets::AddSprite(Sprite s) {
    if (auto alias = spriteAliases_.find(s.id); alias != spriteAliases_.end()) spriteAliases_.erase(alias);
    // Replaced in place: fields holding the old entry keep a valid pointer.
    if (auto it = sprites_.find(s.id); it != sprites_.end()) {
        *it->second = std::move(s);
        return *it->second;
    }
    auto id = s.id;
    auto& slot = sprites_[id];
    slot = std::make_unique<Sprite>(std::move(s));
    return *slot;
}

const AudioClip& Assets::AddClip(AudioClip c) {
    if (auto alias = clipAliases_.find(c.id); alias != clipAliases_.end()) clipAliases_.erase(alias);
    if (auto it = clips_.find(c.id); it != clips_.end()) {
        *it->second = std::move(c);
        return *it->second;
    }
    auto id = c.id;
    auto& slot = clips_[id];
    slot = std::make_unique<AudioClip>(std::move(c));
    return *slot;
}

std::vector<const Sprite*> Assets::AllSprites() const {
    std::vector<const Sprite*> out;
    out.reserve(sprites_.size());
    for (const auto& [id, s] : sprites_) out.push_back(s.get());
    return out;
}

const Sprite& Assets::MissingSprite(std::string_view id) {
    if (const Sprite* s = FindSprite(id)) return *s;
    if (report_) report_("picture \"" + std::string(id) + "\" is missing; drawn as a placeholder");
    Sprite s;
    s.id = std::string(id);
    s.missing = true;
    return AddSprite(std::move(s));
}

const AudioClip& Assets::MissingClip(std::string_view id) {
    if (const AudioClip* c = FindClip(id)) return *c;
    if (report_) report_("sound \"" + std::string(id) + "\" is missing; plays silence");
    AudioClip c;
    c.id = std::string(id);
    c.missing = true;
    return AddClip(std::move(c));
}

float WavLength(const fs::path& file) { return ReadWavLength(file).value_or(0.0f); }

}  // namespace garden
