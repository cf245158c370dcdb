// The key-value store: the in-memory map with its change record, and the SQLite
// file behind it.
//
//   KeyValueStore  values, the changes since the last Save, batches
//   SqliteStore    open (schema and integrity check, lock or damage), load,
//                  save, replacing a damaged file by a fresh one

#include "platform/Store.h"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>

namespace garden {

// ---------------------------------------------------------------- KeyValueStore

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), StoreValue(value));
    dirty_.insert_or_assign(std::string(key), StoreValue(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), StoreValue(std::string(value)));
    dirty_.insert_or_assign(std::string(key), StoreValue(std::string(value)));
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    dirty_.insert_or_assign(std::string(key), std::nullopt);
}

void KeyValueStore::Save() {
    if (batchDepth_ > 0) {
        saveHeld_ = true;
        return;
    }
    Flush();
}

SaveBatch::SaveBatch(KeyValueStore& store) : store_(store) { ++store_.batchDepth_; }

SaveBatch::~SaveBatch() {
    if (--store_.batchDepth_ > 0 || !store_.saveHeld_) return;
    store_.saveHeld_ = false;
    store_.Flush();
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    // Earlier changes are superseded: the next Save empties the table first.
    dirty_.clear();
    clearAll_ = true;
}

// ---------------------------------------------------------------- SqliteStore

namespace {

using Values = std::map<std::string, StoreValue, std::less<>>;
using Changes = std::map<std::string, std::optional<StoreValue>, std::less<>>;
using LogSink = std::function<void(std::string_view)>;

constexpr int kKindInt = 0;
constexpr int kKindText = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, tvalue TEXT)";

// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// Why an operation failed: SQLite's (extended) result code and its message.
struct Failure {
    int code = SQLITE_OK;
    std::string text;
    explicit operator bool() const { return code != SQLITE_OK; }
};

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

Failure Fail(sqlite3* db) { return {db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM, Message(db)}; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Another connection holds the file: wait and retry, never treat it as damage.
bool IsLock(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

bool IsDamage(int code) { return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB; }

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::filesystem::path WithSuffix(std::filesystem::path p, std::string_view suffix) {
    p += std::string(suffix);
    return p;
}

// Why the open database cannot be used as our store; no failure when it can.
// The full integrity check also finds an index that disagrees with its table,
// which the quick check passes and which breaks every later write.
Failure CheckDatabase(sqlite3* db) {
    if (!Exec(db, kCreateTable)) return Fail(db);
    {
        Statement columns(db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid");
        if (!columns.ok()) return Fail(db);
        std::vector<std::string> names;
        int rc;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)));
        if (rc != SQLITE_DONE) return Fail(db);
        if (names != std::vector<std::string>{"key", "kind", "ivalue", "tvalue"})
            return {SQLITE_CORRUPT, "table kv has the wrong columns"};
    }
    Statement check(db, "PRAGMA integrity_check(1)");
    if (!check.ok()) return Fail(db);
    if (sqlite3_step(check.get()) != SQLITE_ROW) return Fail(db);
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!first || std::string_view(first) != "ok")
        return {SQLITE_CORRUPT, std::string("integrity check: ") + (first ? first : "?")};
    return {};
}

// Reads every row of kv into `out`. Straight from the table, not through the
// key index, so a store whose index is damaged still gives up its values.
Failure ReadRows(sqlite3* db, Values& out, const std::string& file, const LogSink& log) {
    Statement rows(db, "SELECT key, kind, ivalue, tvalue FROM kv NOT INDEXED");
    if (!rows.ok()) return Fail(db);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.get();
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!key) continue;
        const int kind = sqlite3_column_int(s, 1);
        if (kind == kKindInt) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                log("Store: skipped key " + std::string(key) + " in " + file + ": integer out of range");
                continue;
            }
            out.insert_or_assign(key, StoreValue(static_cast<int>(v)));
        } else if (kind == kKindText) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            const int bytes = sqlite3_column_bytes(s, 3);
            out.insert_or_assign(key, StoreValue(std::string(text ? text : "", text ? size_t(bytes) : 0)));
        } else {
            log("Store: skipped key " + std::string(key) + " in " + file + ": unknown kind " + std::to_string(kind));
        }
    }
    if (rc != SQLITE_DONE) return Fail(db);
    return {};
}

// Writes `changes` (after emptying the table when `clearAll`) in one transaction.
Failure WriteChanges(sqlite3* db, bool clearAll, const Changes& changes) {
    if (!Exec(db, "BEGIN IMMEDIATE")) return Fail(db);
    Failure failure;
    {
        Statement upsert(db, "INSERT OR REPLACE INTO kv(key, kind, ivalue, tvalue) VALUES(?1, ?2, ?3, ?4)");
        Statement remove(db, "DELETE FROM kv WHERE key = ?1");
        if (!upsert.ok() || !remove.ok()) failure = Fail(db);
        if (!failure && clearAll && !Exec(db, "DELETE FROM kv")) failure = Fail(db);
        for (const auto& [key, value] : changes) {
            if (failure) break;
            sqlite3_stmt* s = value ? upsert.get() : remove.get();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            if (value) {
                if (const int* i = std::get_if<int>(&*value)) {
                    sqlite3_bind_int(s, 2, kKindInt);
                    sqlite3_bind_int(s, 3, *i);
                    sqlite3_bind_null(s, 4);
                } else {
                    const auto& text = std::get<std::string>(*value);
                    sqlite3_bind_int(s, 2, kKindText);
                    sqlite3_bind_null(s, 3);
                    sqlite3_bind_text(s, 4, text.data(), int(text.size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE) failure = Fail(db);
        }
    }
    if (!failure && !Exec(db, "COMMIT")) failure = Fail(db);
    if (failure) Exec(db, "ROLLBACK");
    return failure;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, std::function<void(std::string_view)> log)
    : SqliteStore(std::move(file), std::move(log), Options{}) {}

SqliteStore::SqliteStore(std::filesystem::path file, std::function<void(std::string_view)> log, Options options)
    : file_(std::move(file)), log_(std::move(log)), options_(options) {
    if (!log_) log_ = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); };
    try {
        Values readable;
        const Opened opened = Open(readable);
        if (opened == Opened::Ok) {
            values_ = std::move(readable);
            return;
        }
        Close();
        if (opened == Opened::Locked) {
            // Its progress is safe where it is; writing this run's changes over it
            // later could only lose some of it.
            log_("Store: " + file_.string() + " is locked by another program; it is left untouched and " +
                 "this run's progress is kept in memory only");
            return;
        }
        std::error_code ec;
        if (!std::filesystem::exists(file_, ec)) {
            log_("Store: could not create " + file_.string() + "; progress will not be saved");
            return;
        }
        // Whatever still reads comes along into the fresh file.
        values_ = readable;
        if (!ReplaceWithFresh(readable, "damaged store"))
            log_("Store: could not replace the damaged store " + file_.string() + "; progress will not be saved");
    } catch (const std::exception& e) {
        Close();
        log_("Store: could not open " + file_.string() + ": " + e.what() + "; progress will not be saved");
    }
}

SqliteStore::~SqliteStore() { Close(); }

SqliteStore::Opened SqliteStore::Open(Values& readable) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log_("Store: cannot open " + file_.string() + ": " + Message(db_));
        return Opened::Damaged;
    }
    // SQLite's busy handler sleeps and retries until the lock is gone or the wait is over.
    sqlite3_busy_timeout(db_, options_.lockWaitMs);
    Failure problem = CheckDatabase(db_);
    if (!problem) problem = ReadRows(db_, readable, file_.string(), log_);
    sqlite3_busy_timeout(db_, options_.saveWaitMs);
    if (!problem) {
        // A write-ahead log with normal syncing makes a save a short append, so it
        // never costs the game a frame; a save that returned still survives the
        // process being killed (a store that cannot switch keeps its journal).
        wal_ = options_.writeAheadLog && Exec(db_, "PRAGMA journal_mode=WAL");
        Exec(db_, "PRAGMA synchronous=NORMAL");
        return Opened::Ok;
    }
    if (IsLock(problem.code)) return Opened::Locked;
    log_("Store: " + file_.string() + " is not a usable store: " + problem.text);
    readable.clear();
    ReadRows(db_, readable, file_.string(), log_);  // as much as still reads
    return Opened::Damaged;
}

void SqliteStore::Close() {
    if (!db_) return;
    // Back to a single file when the game ends, so that a copy of it, or a
    // read-only one, holds everything without its log beside it (never into a
    // file found damaged: that one is kept aside as it was).
    if (wal_) Exec(db_, "PRAGMA journal_mode=DELETE");
    wal_ = false;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteStore::ReplaceWithFresh(const Values& values, const std::string& why) {
    namespace fs = std::filesystem;
    wal_ = false;  // the damaged file's log goes aside with it, untouched
    Close();
    std::error_code ec;
    const fs::path fresh = WithSuffix(file_, ".fresh");
    fs::remove(fresh, ec);
    fs::remove(WithSuffix(fresh, "-journal"), ec);
    Failure failure;
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
            !Exec(db, kCreateTable)) {
            failure = Fail(db);
        } else {
            Changes all;
            for (const auto& [key, value] : values) all.emplace(key, value);
            failure = WriteChanges(db, false, all);
        }
        sqlite3_close_v2(db);
    }
    auto reopenOld = [&] {
        // Later saves try again; the damaged file stays where it was.
        if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_busy_timeout(db_, options_.saveWaitMs);
        else
            Close();
        return false;
    };
    if (failure) {
        fs::remove(fresh, ec);
        log_("Store: could not write a fresh store " + fresh.string() + ": " + failure.text);
        return reopenOld();
    }

    fs::path aside = WithSuffix(file_, ".damaged-" + LocalStamp());
    for (int n = 2; fs::exists(aside, ec); ++n) aside = WithSuffix(file_, ".damaged-" + LocalStamp() + "-" + std::to_string(n));
    // A second name keeps the damaged file while the store's own name never
    // goes missing; what cannot be linked (a folder in its place) is renamed.
    fs::create_hard_link(file_, aside, ec);
    if (ec) {
        ec.clear();
        fs::rename(file_, aside, ec);
    }
    if (ec) {
        fs::remove(fresh, ec);
        log_("Store: could not move the damaged store " + file_.string() + " to " + aside.string() + ": " +
             ec.message());
        return reopenOld();
    }
    // A journal beside the old file must not be replayed into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (fs::exists(WithSuffix(file_, suffix), ec)) fs::rename(WithSuffix(file_, suffix), WithSuffix(aside, suffix), ec);
    fs::rename(fresh, file_, ec);
    if (ec) {
        log_("Store: could not put the fresh store " + fresh.string() + " in place of " + file_.string() + ": " +
             ec.message());
        return false;
    }
    Values reread;
    if (Open(reread) != Opened::Ok) {
        Close();
        return false;
    }
    log_("Store: " + why + " " + file_.string() + " moved to " + aside.string() + "; " +
         (values.empty() ? std::string("starting empty")
                         : std::to_string(values.size()) + " values carried into a fresh store"));
    return true;
}

void SqliteStore::Flush() {
    // Without a file (reported when opening) changes stay in memory only.
    if (!db_) return;
    if (dirty_.empty() && !clearAll_) {
        ++saveCount_;
        return;
    }
    const Failure failure = WriteChanges(db_, clearAll_, dirty_);
    if (failure && IsDamage(failure.code)) {
        // The file went bad under us: what is in memory is the whole truth.
        log_("Store: could not save to " + file_.string() + ": " + failure.text +
             "; writing every value to a fresh store");
        if (!ReplaceWithFresh(values_, "damaged store")) return;
    } else if (failure) {
        // The changes stay recorded, so the next Save tries them again.
        log_("Store: could not save to " + file_.string() + ": " + failure.text);
        return;
    }
    dirty_.clear();
    clearAll_ = false;
    ++saveCount_;
}

}  // namespace garden
