// Pictures and sounds by asset id, from the manifest shipped with the game.
//
// Pictures are compared by identity: two fields hold the same picture exactly
// when they point at the same Sprite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace garden {

// Pixels made at run time (a screen capture): 8-bit RGBA rows, top row first.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class Sprite {
public:
    std::string id;
    std::filesystem::path file;  // empty for a picture made at run time
    Vec2 size{100, 100};         // natural size in pixels
    float pixelsPerUnit = 100;   // world units = pixels / pixelsPerUnit
    std::shared_ptr<const PixelImage> pixels;  // set for pictures made at run time
    bool missing = false;  // its file is missing or unreadable: drawn as a placeholder
};

class AudioClip {
public:
    std::string id;
    std::filesystem::path file;
    float length = 0;  // seconds
    bool missing = false;  // its file is missing or unreadable: plays silence
};

// Missing content degrades instead of stopping the game: a picture or sound
// whose file is missing or unreadable is still known by its id, marked
// `missing` (drawn as a placeholder, plays silence), and one line naming the
// file is kept in problems(). So is an unusable manifest entry, which is left
// out. Tests check that the shipped content has no problem at all.
class Assets {
public:
    // Reads `assetsDir`/manifest.json when it exists. Throws std::runtime_error
    // only when two files give the same id.
    explicit Assets(std::filesystem::path assetsDir = {});
    const std::filesystem::path& dir() const { return dir_; }
    const std::vector<std::string>& problems() const { return problems_; }

    // Whether a scene naming an unknown picture or sound gets a placeholder
    // (reported once per id through `report`) instead of failing to load. Off
    // by default, so tools and tests see every such fault; the game turns it on.
    void DegradeUnknownIds(std::function<void(std::string_view)> report) { report_ = std::move(report); }
    bool degradesUnknownIds() const { return bool(report_); }
    // The placeholder for an unknown id (created, and reported, once).
    const Sprite& MissingSprite(std::string_view id);
    const AudioClip& MissingClip(std::string_view id);

    const Sprite* FindSprite(std::string_view id) const;
    const AudioClip* FindClip(std::string_view id) const;
    // Adds (or replaces) entries; used by tests and for pictures made at run time.
    const Sprite& AddSprite(Sprite s);
    const AudioClip& AddClip(AudioClip c);
    std::vector<const Sprite*> AllSprites() const;

private:
    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    // Manifest aliases: another id for an existing picture or sound.
    std::map<std::string, const Sprite*, std::less<>> spriteAliases_;
    std::map<std::string, const AudioClip*, std::less<>> clipAliases_;
    std::vector<std::string> problems_;
    std::function<void(std::string_view)> report_;
};

// Length in seconds of a PCM WAV file; 0 when it is not one.
float WavLength(const std::filesystem::path& file);

}  // namespace garden
