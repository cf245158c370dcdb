// The key-value store: integer and text values by key.
//
// A value is readable at once after it is set and durable once Save() has run;
// each Save() writes all changes since the last one in one transaction.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace garden {

using StoreValue = std::variant<int, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    bool HasKey(std::string_view key) const;
    // The integer under `key`; `fallback` when absent or holding text.
    int GetInt(std::string_view key, int fallback = 0) const;
    // The text under `key`; `fallback` when absent or holding an integer.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Makes every change so far durable.
    virtual void Save() = 0;
    const std::map<std::string, StoreValue, std::less<>>& values() const { return values_; }
    long saveCount() const { return saveCount_; }

protected:
    std::map<std::string, StoreValue, std::less<>> values_;
    // Changes since the last Save: key → new value, or nullopt for a deletion.
    std::map<std::string, std::optional<StoreValue>, std::less<>> dirty_;
    bool clearAll_ = false;
    long saveCount_ = 0;
};

// In memory only; Save() only counts. For tests.
class MemoryStore final : public KeyValueStore {
public:
    void Save() override {
        dirty_.clear();
        clearAll_ = false;
        ++saveCount_;
    }
};

// Backed by an SQLite file. A damaged or unreadable file is moved aside (the
// log callback is told where) and the store starts empty.
class SqliteStore final : public KeyValueStore {
public:
    SqliteStore(std::filesystem::path file, std::function<void(std::string_view)> log = {});
    ~SqliteStore() override;
    void Save() override;
    const std::filesystem::path& file() const { return file_; }

private:
    bool Open();
    void Close();
    std::filesystem::path file_;
    std::function<void(std::string_view)> log_;
    ::sqlite3* db_ = nullptr;
};

}  // namespace garden
