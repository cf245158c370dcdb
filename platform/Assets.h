// Pictures and sounds by asset id, from the files shipped with the game and
// its manifest: one table of assets by kind and id.
//
// Pictures are compared by identity: two fields hold the same picture exactly
// when they point at the same Sprite.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Math.h"

namespace garden {

// Pixels made at run time (a screen capture): 8-bit RGBA rows, top row first.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The kinds of asset. Each has one type below naming its kind and one row in
// the kinds table (Assets.cpp: its folder, files, manifest keys and reader).
enum class AssetKind { Picture, Sound };
inline constexpr size_t kAssetKindCount = 2;

// What messages and scene errors call a kind: "picture", "sound".
std::string_view AssetNoun(AssetKind kind);

class Sprite {
public:
    static constexpr AssetKind kind = AssetKind::Picture;
    std::string id;
    std::filesystem::path file;  // empty for a picture made at run time
    Vec2 size{100, 100};         // natural size in pixels
    float pixelsPerUnit = 100;   // world units = pixels / pixelsPerUnit
    std::shared_ptr<const PixelImage> pixels;  // set for pictures made at run time
    bool missing = false;  // its file is missing or unreadable: drawn as a placeholder
};

class AudioClip {
public:
    static constexpr AssetKind kind = AssetKind::Sound;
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
    // The asset of type T (Sprite, AudioClip) with `id`, or nullptr.
    template <class T>
    const T* Find(std::string_view id) const {
        const Asset* a = FindAsset(T::kind, id);
        return a ? &std::get<T>(*a) : nullptr;
    }
    // Adds (or replaces, in place) an entry; used by tests and for pictures
    // made at run time.
    template <class T>
    const T& Add(T asset) {
        const std::string id = asset.id;
        return std::get<T>(AddAsset(T::kind, id, Asset(std::move(asset))));
    }
    // The placeholder for an unknown id (created, and reported, once). `where`
    // names what asked for it ("Scenes/Map.json: object \"Canvas/Sky\", ...")
    // for the report, which also offers the nearest known id as the likely fix.
    template <class T>
    const T& Missing(std::string_view id, std::string_view where = {}) {
        if (const T* known = Find<T>(id)) return *known;
        ReportMissing(T::kind, id, where);
        T placeholder;
        placeholder.id = std::string(id);
        placeholder.missing = true;
        return Add(std::move(placeholder));
    }

    // What a scene or animation naming `id` gets: the asset, else its
    // placeholder when unknown ids degrade, else nullptr (a load error).
    template <class T>
    const T* FindForContent(std::string_view id, std::string_view where = {}) {
        if (const T* known = Find<T>(id)) return known;
        return degradesUnknownIds() ? &Missing<T>(id, where) : nullptr;
    }
    // The known id of `kind` nearest to `id` in spelling (letters changed,
    // added, dropped or swapped), when it is close enough to be what was
    // meant; "" otherwise. Missing ones (placeholders, unreadable files) are
    // never offered.
    std::string NearestId(AssetKind kind, std::string_view id) const;
    // " (did you mean \"nearest\"?)" for an unknown `id`, or "" when no known
    // id is near it: the tail of every message about an unknown id.
    std::string DidYouMean(AssetKind kind, std::string_view id) const;

    const Sprite* FindSprite(std::string_view id) const { return Find<Sprite>(id); }
    const AudioClip* FindClip(std::string_view id) const { return Find<AudioClip>(id); }
    const Sprite& AddSprite(Sprite s) { return Add(std::move(s)); }
    const AudioClip& AddClip(AudioClip c) { return Add(std::move(c)); }
    const Sprite& MissingSprite(std::string_view id) { return Missing<Sprite>(id); }
    const AudioClip& MissingClip(std::string_view id) { return Missing<AudioClip>(id); }
    std::vector<const Sprite*> AllSprites() const;

private:
    using Asset = std::variant<Sprite, AudioClip>;
    // An asset of its own, or a manifest alias: another id for an existing one
    // (the same object, so the two ids compare as the same picture).
    struct Entry {
        std::unique_ptr<Asset> own;
        const Asset* aliasOf = nullptr;
        const Asset& asset() const { return own ? *own : *aliasOf; }
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    const Asset* FindAsset(AssetKind kind, std::string_view id) const;
    Asset& AddAsset(AssetKind kind, const std::string& id, Asset asset);
    void AddAlias(AssetKind kind, const std::string& alias, const std::string& id);
    void ReportMissing(AssetKind kind, std::string_view id, std::string_view where);
    struct Loader;  // Assets.cpp: the kinds, reading files and the manifest into the table
    friend std::string_view AssetNoun(AssetKind kind);

    std::filesystem::path dir_;
    std::array<Table, kAssetKindCount> table_;  // by kind, then id
    std::vector<std::string> problems_;
    std::function<void(std::string_view)> report_;
};

// Length in seconds of a PCM WAV file; 0 when it is not one.
float WavLength(const std::filesystem::path& file);

}  // namespace garden
