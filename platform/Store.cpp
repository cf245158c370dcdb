// The key-value store: the in-memory map with its change record, and the SQLite
// file behind it.
//
//   KeyValueStore  values and the changes since the last Save
//   SqliteStore    open (schema check, move aside when damaged), load, save

#include "Store.h"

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

void KeyValueStore::DeleteAll() {
    values_.clear();
    // Earlier changes are superseded: the next Save empties the table first.
    dirty_.clear();
    clearAll_ = true;
}

// ---------------------------------------------------------------- SqliteStore

namespace {

constexpr int kKindInt = 0;
constexpr int kKindText = 1;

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

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Why the open database cannot be used as our store; empty when it can.
std::string CheckDatabase(sqlite3* db) {
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, tvalue TEXT)"))
        return Message(db);
    {
        Statement columns(db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid");
        if (!columns.ok()) return Message(db);
        std::vector<std::string> names;
        int rc;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0)));
        if (rc != SQLITE_DONE) return Message(db);
        if (names != std::vector<std::string>{"key", "kind", "ivalue", "tvalue"}) return "table kv has the wrong columns";
    }
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return Message(db);
    if (sqlite3_step(check.get()) != SQLITE_ROW) return Message(db);
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!first || std::string_view(first) != "ok") return std::string("integrity check: ") + (first ? first : "?");
    return {};
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file, std::function<void(std::string_view)> log)
    : file_(std::move(file)), log_(std::move(log)) {
    if (!log_) log_ = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", int(line.size()), line.data()); };
    try {
        if (Open()) return;
        // Keep the damaged file for inspection and start afresh.
        Close();
        std::error_code ec;
        if (!std::filesystem::exists(file_, ec)) {
            log_("Store: could not create " + file_.string() + "; progress will not be saved");
            return;
        }
        std::filesystem::path aside = file_;
        aside += ".damaged-" + LocalStamp();
        for (int n = 2; std::filesystem::exists(aside); ++n) {
            aside = file_;
            aside += ".damaged-" + LocalStamp() + "-" + std::to_string(n);
        }
        std::filesystem::rename(file_, aside, ec);
        if (ec) {
            log_("Store: could not move the damaged store " + file_.string() + " to " + aside.string() + ": " +
                 ec.message() + "; progress will not be saved");
            return;
        }
        // A journal beside the old file must not be replayed into the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            auto from = file_, to = aside;
            from += suffix;
            to += suffix;
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
        }
        log_("Store: damaged store " + file_.string() + " moved to " + aside.string() + "; starting empty");
        values_.clear();
        dirty_.clear();
        clearAll_ = false;
        if (!Open()) {
            Close();
            log_("Store: could not create " + file_.string() + "; progress will not be saved");
        }
    } catch (const std::exception& e) {
        Close();
        log_("Store: could not open " + file_.string() + ": " + e.what() + "; progress will not be saved");
    }
}

SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log_("Store: cannot open " + file_.string() + ": " + Message(db_));
        return false;
    }
    sqlite3_busy_timeout(db_, 250);
    if (auto problem = CheckDatabase(db_); !problem.empty()) {
        log_("Store: " + file_.string() + " is not a usable store: " + problem);
        return false;
    }
    Statement rows(db_, "SELECT key, kind, ivalue, tvalue FROM kv");
    if (!rows.ok()) {
        log_("Store: cannot read " + file_.string() + ": " + Message(db_));
        return false;
    }
    std::map<std::string, StoreValue, std::less<>> loaded;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.get();
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (!key) continue;
        const int kind = sqlite3_column_int(s, 1);
        if (kind == kKindInt) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                log_("Store: skipped key " + std::string(key) + " in " + file_.string() + ": integer out of range");
                continue;
            }
            loaded.insert_or_assign(key, StoreValue(static_cast<int>(v)));
        } else if (kind == kKindText) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            const int bytes = sqlite3_column_bytes(s, 3);
            loaded.insert_or_assign(key, StoreValue(std::string(text ? text : "", text ? size_t(bytes) : 0)));
        } else {
            log_("Store: skipped key " + std::string(key) + " in " + file_.string() + ": unknown kind " +
                 std::to_string(kind));
        }
    }
    if (rc != SQLITE_DONE) {
        log_("Store: cannot read " + file_.string() + ": " + Message(db_));
        return false;
    }
    values_ = std::move(loaded);
    return true;
}

void SqliteStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::Save() {
    // Without a file (reported when opening) changes stay in memory only.
    if (!db_) return;
    if (dirty_.empty() && !clearAll_) {
        ++saveCount_;
        return;
    }
    std::string failure;
    if (!Exec(db_, "BEGIN IMMEDIATE")) {
        failure = Message(db_);
    } else {
        Statement upsert(db_, "INSERT OR REPLACE INTO kv(key, kind, ivalue, tvalue) VALUES(?1, ?2, ?3, ?4)");
        Statement remove(db_, "DELETE FROM kv WHERE key = ?1");
        if (!upsert.ok() || !remove.ok()) failure = Message(db_);
        if (failure.empty() && clearAll_ && !Exec(db_, "DELETE FROM kv")) failure = Message(db_);
        for (const auto& [key, value] : dirty_) {
            if (!failure.empty()) break;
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
            if (sqlite3_step(s) != SQLITE_DONE) failure = Message(db_);
        }
        sqlite3_reset(upsert.get());
        sqlite3_reset(remove.get());
        if (failure.empty() && !Exec(db_, "COMMIT")) failure = Message(db_);
        if (!failure.empty()) Exec(db_, "ROLLBACK");
    }
    if (!failure.empty()) {
        // The changes stay recorded, so the next Save tries them again.
        log_("Store: could not save to " + file_.string() + ": " + failure);
        return;
    }
    dirty_.clear();
    clearAll_ = false;
    ++saveCount_;
}

}  // namespace garden
