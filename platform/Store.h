// The key-value store: integer and text values by key.
//
// A value is readable at once after it is set and durable once Save() has run;
// each Save() writes all changes since the last one in one transaction. While
// a SaveBatch is open, Save() is held back until the outermost batch ends, so
// the writes of one game operation reach the file together or not at all.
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
    // Makes every change so far durable (at the end of the open batch, if any).
    void Save();
    const std::map<std::string, StoreValue, std::less<>>& values() const { return values_; }
    long saveCount() const { return saveCount_; }

protected:
    friend class SaveBatch;
    // Writes the recorded changes; called by Save() outside any batch.
    virtual void Flush() = 0;
    std::map<std::string, StoreValue, std::less<>> values_;
    // Changes since the last Save: key → new value, or nullopt for a deletion.
    std::map<std::string, std::optional<StoreValue>, std::less<>> dirty_;
    bool clearAll_ = false;
    long saveCount_ = 0;
    int batchDepth_ = 0;
    bool saveHeld_ = false;
};

// One game operation's writes: every Save() inside its scope becomes one Save()
// when the outermost batch ends. Nests.
class SaveBatch {
public:
    explicit SaveBatch(KeyValueStore& store);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    KeyValueStore& store_;
};

// In memory only; Save() only counts. For tests.
class MemoryStore final : public KeyValueStore {
public:
    void Flush() override {
        dirty_.clear();
        clearAll_ = false;
        ++saveCount_;
    }
};

// Backed by an SQLite file.
//
// Damage and contention are told apart. A file another process holds locked is
// waited for (`lockWaitMs`) and never touched; when the lock outlasts the wait,
// this run keeps its changes in memory and says so. A damaged file (it fails
// SQLite's full integrity check at open, or a save meets corruption later) is
// replaced atomically by a fresh file holding every value that could still be
// read, and kept aside as <file>.damaged-<stamp>; the log callback is told where.
class SqliteStore final : public KeyValueStore {
public:
    struct Options {
        int lockWaitMs = 5000;  // how long a lock held by another process is waited for at open
        int saveWaitMs = 250;   // the same for each save; a save that cannot wait is retried by the next
        bool writeAheadLog = true;  // off where files cannot share memory (the browser): a rollback journal then
    };
    SqliteStore(std::filesystem::path file, std::function<void(std::string_view)> log = {});
    SqliteStore(std::filesystem::path file, std::function<void(std::string_view)> log, Options options);
    ~SqliteStore() override;
    const std::filesystem::path& file() const { return file_; }
    // False when changes stay in memory only (no usable file, or locked at open).
    bool saving() const { return db_ != nullptr; }

private:
    enum class Opened { Ok, Locked, Damaged, Failed };
    void Flush() override;
    Opened Open(std::map<std::string, StoreValue, std::less<>>& readable);
    void Close();
    // Writes `values` to a fresh file, keeps the current one aside and puts the
    // fresh one in its place; reopens it. False (logged) when that fails.
    bool ReplaceWithFresh(const std::map<std::string, StoreValue, std::less<>>& values, const std::string& why);
    std::filesystem::path file_;
    std::function<void(std::string_view)> log_;
    Options options_;
    ::sqlite3* db_ = nullptr;
    bool wal_ = false;  // the file keeps a write-ahead log while open
};

}  // namespace garden
