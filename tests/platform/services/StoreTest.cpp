/*
 * Checks that a key-value store keeps its values in memory, in an SQLite file and across the ways
 * that file can fail. A typical test writes through one store, closes it or spoils the file's
 * bytes, then opens a second store or a plain SQLite connection to see what really reached the
 * disk. Helpers at file scope build the damage, read files raw and play the part of another
 * program holding a lock. Block scopes matter throughout: a store's destructor closes its
 * connection, so the closing brace decides what a later check on the file can see.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "TempDir.h"
#include "platform/Store.h"

namespace garden {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Collects the lines a store logs. The sink holds a pointer to this object, so a capture must stay
// in place and outlive the store it is given to; the tests declare it before the store for that
// reason.
struct LogCapture {
    std::vector<std::string> lines;
    std::function<void(std::string_view)> sink() {
        return [this](std::string_view l) { lines.emplace_back(l); };
    }
    // Matches any part of a line, so tests can look for a phrase without fixing the whole wording
    // of the message.
    bool Any(std::string_view part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// Finds entries beside the store whose names begin with its own name and ".damaged-". Names
// holding "-journal" are passed over, so a journal left beside a copy does not count as a second
// copy. Entries of every kind count, a folder included.
std::vector<fs::path> DamagedCopies(const fs::path& file) {
    std::vector<fs::path> out;
    const std::string prefix = file.filename().string() + ".damaged-";
    for (auto& e : fs::directory_iterator(file.parent_path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-journal") == std::string::npos) out.push_back(e.path());
    }
    return out;
}

// Replaces the whole content in place: opening for output empties the file under its existing
// name, so a store that has it open meets the new bytes. Binary mode keeps the bytes exactly as
// given.
void WriteFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Every row of the store file, as text, read by a connection of its own.
std::string Rows(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string rows;
    // Read-only, so looking at the file can neither create a missing one nor change its rows. A
    // file that cannot be opened or queried gives an empty string.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, kind, ivalue, tvalue FROM kv ORDER BY key", -1, &q, nullptr);
        while (q && sqlite3_step(q) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c) {
                const unsigned char* text = sqlite3_column_text(q, c);
                // Joins the four columns with bars and ends the row after the last: an integer 4
                // under "Next" reads "Next|0|4|<null>". The column text must be copied before the
                // next step, which invalidates it.
                rows += (text ? reinterpret_cast<const char*>(text) : "<null>") + std::string(c == 3 ? "\n" : "|");
            }
        sqlite3_finalize(q);
    }
    // Closed outside the branch because SQLite normally hands back a connection even when opening
    // fails, and that one has to be closed too.
    sqlite3_close(db);
    return rows;
}

// Reads to the end without any translation. A file that cannot be opened gives an empty string,
// not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(KeyValueStore, TypeMismatchGivesTheFallback) {
    MemoryStore s;
    s.SetString("text", "5");
    s.SetInt("number", 5);
    EXPECT_TRUE(s.HasKey("text"));
    // The text "5" is not converted to a number: asking for the wrong kind acts as if the key were
    // absent and gives the caller's fallback.
    EXPECT_EQ(s.GetInt("text", 7), 7);
    EXPECT_EQ(s.GetString("number", "none"), "none");
    EXPECT_EQ(s.GetInt("number", 7), 5);
    EXPECT_EQ(s.GetString("text", "none"), "5");
    EXPECT_EQ(s.GetInt("absent", -3), -3);
    EXPECT_EQ(s.GetString("absent", "dflt"), "dflt");
    s.SetInt("text", 9);  // a key may change its kind
    EXPECT_EQ(s.GetInt("text"), 9);
    // Setting the integer replaced the text, so one key holds one value of one kind, not one of
    // each.
    EXPECT_EQ(s.GetString("text", "x"), "x");
}

TEST(KeyValueStore, DeleteKeyAndDeleteAll) {
    MemoryStore s;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.DeleteKey("a");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("b"));
    // Deleting an absent key has to be harmless, since callers need not check first.
    s.DeleteKey("never-there");
    s.DeleteAll();
    EXPECT_TRUE(s.values().empty());
    s.Save();
    EXPECT_EQ(s.saveCount(), 1);
}

TEST(SqliteStore, ValuesSurviveSaveAndReopen) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    // Used both as a key and as a value. It comes back unchanged only if quotes and semicolons are
    // never read as part of an SQL statement.
    const std::string tricky = "it's \"quoted\"; DROP TABLE kv; --";
    {
        SqliteStore s(file);
        s.SetInt("Next", 4);
        // The two ends of the int range show that nothing is narrowed or changes sign on the way
        // through the file.
        s.SetInt("min", INT_MIN);
        s.SetInt("max", INT_MAX);
        s.SetString("Unlocked", "1,2,3,");
        s.SetString("empty", "");
        s.SetString(tricky, tricky);
        s.SetString("unicode", "Vreme \xC5\xA1ta \xE6\x8F\x92");
        s.Save();
        EXPECT_EQ(s.saveCount(), 1);
    }
    SqliteStore again(file);
    EXPECT_EQ(again.GetInt("Next"), 4);
    EXPECT_EQ(again.GetInt("min"), INT_MIN);
    EXPECT_EQ(again.GetInt("max"), INT_MAX);
    EXPECT_EQ(again.GetString("Unlocked"), "1,2,3,");
    // An empty text is a value of its own. Both checks are needed: the key must exist, and reading
    // it must give "" and not the fallback "x".
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "x"), "");
    EXPECT_EQ(again.GetString(tricky), tricky);
    EXPECT_EQ(again.GetString("unicode"), "Vreme \xC5\xA1ta \xE6\x8F\x92");
    // Kinds survive: a stored integer is not text and the other way round.
    EXPECT_EQ(again.GetString("Next", "fallback"), "fallback");
    EXPECT_EQ(again.GetInt("Unlocked", -1), -1);
    // One entry for each of the seven keys set above, so reopening neither loses a key nor adds
    // one.
    EXPECT_EQ(again.values().size(), 7u);
}

// Where files cannot share memory (the browser's file system) the store keeps
// a rollback journal: each save is in the file itself once Save returns.
TEST(SqliteStore, WithoutTheWriteAheadLogASaveIsInTheFileItselfWhileTheStoreIsOpen) {
    for (const bool log : {true, false}) {
        SCOPED_TRACE(log ? "with the write-ahead log" : "without it");
        TempDir dir;
        const fs::path file = dir / "progress.sqlite";
        SqliteStore::Options options;
        options.writeAheadLog = log;
        SqliteStore s(file, {}, options);
        s.SetInt("Next", 4);
        s.Save();
        // Must be looked at while the store is open, because SQLite normally removes the log when
        // the last connection closes cleanly.
        EXPECT_EQ(fs::exists(dir / "progress.sqlite-wal"), log);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* mode = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
        // Write-ahead mode is recorded in the file, so a new connection reports it. Rollback modes
        // are not recorded, so here the new connection reports its own default, "delete".
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))), log ? "wal" : "delete");
        sqlite3_finalize(mode);
        sqlite3_close(db);
        // Finding the text at position 0 with rfind is a "starts with" test: the first row must be
        // the saved key.
        EXPECT_EQ(Rows(file).rfind("Next|", 0), 0u) << Rows(file);
    }
}

TEST(SqliteStore, CreatesMissingFolders) {
    TempDir dir;
    const fs::path file = dir.path() / "a" / "b" / "progress.sqlite";
    {
        SqliteStore s(file);
        s.SetInt("k", 1);
        s.Save();
    }
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(SqliteStore(file).GetInt("k"), 1);
}

TEST(SqliteStore, UnsavedChangesAreNotDurable) {
    TempDir dir;
    const fs::path file = dir / "s.sqlite";
    {
        SqliteStore s(file);
        s.SetInt("kept", 1);
        s.Save();
        s.SetInt("unsaved", 2);
        // The deletion is as unsaved as the new key. Closing the store writes neither, because no
        // Save was asked for after them; a Save that was asked for and refused is another matter,
        // tested further down.
        s.DeleteKey("kept");
        EXPECT_FALSE(s.HasKey("kept"));  // readable at once in memory
    }
    SqliteStore again(file);
    EXPECT_EQ(again.GetInt("kept"), 1);
    EXPECT_FALSE(again.HasKey("unsaved"));
}

TEST(SqliteStore, DeletionsAreSaved) {
    TempDir dir;
    const fs::path file = dir / "s.sqlite";
    {
        SqliteStore s(file);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.Save();
        s.DeleteKey("a");
        // Changes a key that already has a row, so this save must replace the row as well as
        // remove the one for "a".
        s.SetInt("b", 3);
        s.Save();
    }
    SqliteStore again(file);
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_EQ(again.GetInt("b"), 3);
}

TEST(SqliteStore, DeleteAllThenValuesThenSave) {
    TempDir dir;
    const fs::path file = dir / "s.sqlite";
    {
        SqliteStore s(file);
        s.SetInt("old1", 1);
        s.SetString("old2", "x");
        s.Save();
        s.DeleteAll();
        // Set after the wipe, so the save must empty the file first and write this value second.
        // In the other order the new value would be lost as well.
        s.SetInt("new", 5);
        EXPECT_FALSE(s.HasKey("old1"));
        s.Save();
    }
    SqliteStore again(file);
    EXPECT_FALSE(again.HasKey("old1"));
    EXPECT_FALSE(again.HasKey("old2"));
    EXPECT_EQ(again.GetInt("new"), 5);
    EXPECT_EQ(again.values().size(), 1u);
}

TEST(SqliteStore, DeleteAllWithoutSaveKeepsTheFile) {
    TempDir dir;
    const fs::path file = dir / "s.sqlite";
    {
        SqliteStore s(file);
        s.SetInt("a", 1);
        s.Save();
        // Clears only the memory. Without a Save the wipe is dropped when the store closes, and
        // the file still holds "a".
        s.DeleteAll();
    }
    EXPECT_EQ(SqliteStore(file).GetInt("a"), 1);
}

// The page number of the key index and the page size of a store file.
std::pair<int, int> IndexRootAndPageSize(const fs::path& file) {
    int indexRoot = 0, pageSize = 0;
    sqlite3* db = nullptr;
    // Zeros stand for failure. Callers assert an index page above 1 before they work out an offset
    // from it, so a failed lookup stops the test instead of spoiling the wrong bytes.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return {0, 0};
    sqlite3_stmt* q = nullptr;
    // The root page comes from SQLite's own schema table, so the tests need not assume where the
    // index lies in the file.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'kv'", -1, &q,
                       nullptr);
    if (sqlite3_step(q) == SQLITE_ROW) indexRoot = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &q, nullptr);
    if (sqlite3_step(q) == SQLITE_ROW) pageSize = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return {indexRoot, pageSize};
}

// The first result line of an SQLite check pragma on `file`.
std::string CheckResult(const fs::path& file, const char* pragma) {
    sqlite3* db = nullptr;
    // The two failure texts differ from "ok", which is what a sound database answers, so a file
    // that cannot be opened or checked is not mistaken for a sound one.
    std::string out = "cannot open";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        out = "cannot run";
        if (sqlite3_prepare_v2(db, pragma, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return out;
}

// The progress a child has made, as the game stores it.
const std::map<std::string, StoreValue> kProgress{
    {"Finished", std::string("1,2,")}, {"LastFinished", 2}, {"MGT", std::string("Memory")},
    {"Next", 3},                       {"Sound", 1},        {"Unlocked", std::string("1,2,3,")}};

// Sets each value with the call for its own kind, then saves once. Tests use it both to build a
// store and to play on after damage.
void SetProgress(KeyValueStore& s) {
    for (const auto& [key, value] : kProgress) {
        if (const int* i = std::get_if<int>(&value)) s.SetInt(key, *i);
        else s.SetString(key, std::get<std::string>(value));
    }
    s.Save();
}

// The store closes on return. If a write-ahead log is in use, closing the last connection folds it
// into the file, so callers may then edit the file's bytes directly.
void WriteProgress(const fs::path& file) {
    SqliteStore s(file);
    SetProgress(s);
}

// Checks that each progress key is there with its value and kind, but lets other keys pass. Tests
// that care about extra keys also compare the size.
void ExpectProgress(const KeyValueStore& s) {
    for (const auto& [key, value] : kProgress) {
        ASSERT_TRUE(s.HasKey(key)) << key;
        if (const int* i = std::get_if<int>(&value)) EXPECT_EQ(s.GetInt(key), *i) << key;
        else EXPECT_EQ(s.GetString(key), std::get<std::string>(value)) << key;
    }
}

// Changes the last letter of the key index's greatest entry, "Unlocked", to
// "Unlockee": the index stays well formed and in order (the quick check passes)
// but no longer agrees with its table.
void MisspellIndexEntry(const fs::path& file) {
    const auto [indexRoot, pageSize] = IndexRootAndPageSize(file);
    ASSERT_GT(indexRoot, 1);
    std::string bytes = ReadFile(file);
    // SQLite numbers pages from 1, so page 3 of 4096-byte pages starts at byte 8192.
    const size_t page = size_t(indexRoot - 1) * size_t(pageSize);
    // The search starts at the index page because the same text also stands in the table's rows.
    // The check below keeps the match within that page, and it fails on "not found" too, since
    // npos is the largest size_t.
    const size_t at = bytes.find("Unlocked", page);
    ASSERT_LT(at, page + size_t(pageSize));
    // Position 7 is the final "d" of the eight letters. The length stays the same, so nothing else
    // in the page has to move.
    bytes[at + 7] = 'e';
    WriteFile(file, bytes);
}

// Shared check for a file the store must refuse: the old bytes are kept aside unchanged,
// `recovered` values are carried over, and the fresh file takes saves. The damage must already be
// on disk, and `originalBytes` must be exactly what is there.
void ExpectMovedAsideAndUsable(const fs::path& file, const std::string& originalBytes, size_t recovered = 0) {
    LogCapture log;
    {
        SqliteStore s(file, log.sink());
        EXPECT_EQ(s.values().size(), recovered);
        // Looked for while the store is still open, so the move must have happened during
        // construction, not at the first save or at closing.
        const auto aside = DamagedCopies(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), originalBytes);
        // <file>.damaged-YYYYMMDD-HHMMSS
        const std::string stamp = aside[0].filename().string().substr(file.filename().string().size() + 9);
        // The 9 skipped above is the length of ".damaged-". What is left is eight digits, a dash
        // and six digits: 15 characters, with the dash at position 8.
        ASSERT_EQ(stamp.size(), 15u) << stamp;
        EXPECT_EQ(stamp[8], '-');
        bool namesBoth = false;
        // One single line has to name both paths, so that a reader of the log can tell which file
        // went where.
        for (auto& l : log.lines)
            namesBoth |= l.find(file.string()) != std::string::npos && l.find(aside[0].string()) != std::string::npos;
        EXPECT_TRUE(namesBoth) << "no log line names both " << file << " and " << aside[0];
        s.SetInt("fresh", 1);
        s.Save();
        EXPECT_EQ(s.saveCount(), 1);
    }
    EXPECT_EQ(SqliteStore(file).GetInt("fresh"), 1);
}

TEST(SqliteStore, GarbageFileIsMovedAside) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    const std::string garbage(3000, 'z');
    WriteFile(file, garbage);
    ExpectMovedAsideAndUsable(file, garbage);
}

TEST(SqliteStore, WrongSchemaIsMovedAside) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A sound database whose table has the right name but other columns. SQLite itself finds
    // nothing wrong with it, so the store has to check the columns.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(name TEXT, data BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ExpectMovedAsideAndUsable(file, ReadFile(file));
}

TEST(SqliteStore, CorruptPagesAreMovedAside) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    {
        SqliteStore s(file);
        // Enough rows to spread over many pages, so the bytes overwritten below hit stored data
        // and not unused space.
        for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
        s.Save();
    }
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 8192u * 3);
    // Overwrites bytes 4096 to 12287 with a fixed pattern, so each run sees the same damage. The
    // first 4096 bytes keep the header, so the file still looks like a database and the fault
    // shows only in its pages.
    for (size_t i = 4096; i < 4096 * 3; ++i) bytes[i] = char((i * 7919) & 0xFF);
    WriteFile(file, bytes);
    ExpectMovedAsideAndUsable(file, bytes);
}

TEST(SqliteStore, CorruptIndexIsMovedAsideWithEveryValue) {
    // The rows still read, but writing through the key index would fail: every
    // value comes along into the fresh file.
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    {
        SqliteStore s(file);
        for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'x'));
        s.Save();
    }
    const auto [indexRoot, pageSize] = IndexRootAndPageSize(file);
    ASSERT_GT(indexRoot, 1);
    ASSERT_GT(pageSize, 0);
    std::string bytes = ReadFile(file);
    const size_t at = size_t(indexRoot - 1) * size_t(pageSize);
    ASSERT_LT(at + 200, bytes.size());
    // Spares the first 8 bytes of the index page and fills the next 192, so its entries are ruined
    // while the table's own pages stay untouched.
    for (size_t i = at + 8; i < at + 200; ++i) bytes[i] = char(0xEE);
    WriteFile(file, bytes);
    {
        // The table itself still reads.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // NOT INDEXED makes SQLite count by walking the table. Without it the count could go
        // through the ruined index and fail for the wrong reason.
        EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM kv NOT INDEXED", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // All 2000 values must come back, in contrast to the tests above, where nothing can be read
    // and the default of 0 applies.
    ExpectMovedAsideAndUsable(file, bytes, 2000);
    SqliteStore again(file);
    EXPECT_EQ(again.GetString("key1999"), std::string(100, 'x'));
    EXPECT_EQ(CheckResult(file, "PRAGMA integrity_check"), "ok");
}

TEST(SqliteStore, EmptyFileIsAnEmptyStore) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    // SQLite takes a file of no bytes as a new, empty database, so this must not be treated as
    // damage: no copy aside and no log line.
    WriteFile(file, "");
    LogCapture log;
    SqliteStore s(file, log.sink());
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(DamagedCopies(file).empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST(SqliteStore, UnusablePlaceRunsInMemory) {
    TempDir dir;
    // A plain file stands where the store needs a folder, so neither the folder nor the store file
    // can be made.
    WriteFile(dir / "blocker", "a file where a folder should be");
    const fs::path file = dir.path() / "blocker" / "progress.sqlite";
    LogCapture log;
    SqliteStore s(file, log.sink());
    EXPECT_TRUE(log.Any(file.string()));
    s.SetInt("k", 3);
    s.Save();
    EXPECT_EQ(s.GetInt("k"), 3);
    // The count covers only saves that reached a file. The value is still readable, but only for
    // this run.
    EXPECT_EQ(s.saveCount(), 0);
}

TEST(SqliteStore, FailedSaveKeepsChangesForTheNextSave) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    LogCapture log;
    SqliteStore s(file, log.sink());
    s.SetInt("before", 1);
    s.Save();

    // Another connection holds the file locked, so this Save cannot write.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.SetInt("during", 2);
    // A deletion has to wait along with the new value: the later save must both write "during" and
    // remove "before".
    s.DeleteKey("before");
    s.Save();
    EXPECT_EQ(s.saveCount(), 1);
    EXPECT_TRUE(log.Any("could not save")) << (log.lines.empty() ? "" : log.lines.back());
    EXPECT_EQ(s.GetInt("during"), 2);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set again before this call, so what it writes can only be the changes kept from
    // the failed save.
    s.Save();
    EXPECT_EQ(s.saveCount(), 2);
    SqliteStore again(file);
    EXPECT_EQ(again.GetInt("during"), 2);
    EXPECT_FALSE(again.HasKey("before"));
}

TEST(SqliteStore, KillAfterSaveLosesNothingSaved) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    // The child is a separate process with its own copy of memory, so the parent can learn what
    // was saved only from the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child saves, changes more, then dies without running destructors.
        auto* s = new SqliteStore(file);
        s->SetInt("Next", 7);
        s->SetString("Finished", "1,2,");
        s->Save();
        // Overwrites a saved value in memory only. The parent must read 7, the value at the last
        // Save, not 99.
        s->SetInt("Next", 99);
        s->SetInt("unsaved", 1);
        // Ends the process at once, without the store's destructor or exit handlers, so the
        // connection is not closed in order. The parent's open must take what is left behind as a
        // normal store, not as damage.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    LogCapture log;
    SqliteStore again(file, log.sink());
    EXPECT_EQ(again.GetInt("Next"), 7);
    EXPECT_EQ(again.GetString("Finished"), "1,2,");
    EXPECT_FALSE(again.HasKey("unsaved"));
    EXPECT_TRUE(DamagedCopies(file).empty());
}

TEST(SqliteStore, IndexThatPassesTheQuickCheckIsStillFoundDamaged) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    WriteProgress(file);
    MisspellIndexEntry(file);
    // The quick check does not compare an index with its table. These two lines prove that the
    // fixture passes it and fails the full check, which is the case the store must catch.
    ASSERT_EQ(CheckResult(file, "PRAGMA quick_check"), "ok") << "the fixture must pass the quick check";
    ASSERT_NE(CheckResult(file, "PRAGMA integrity_check"), "ok");
    const std::string damaged = ReadFile(file);

    LogCapture log;
    {
        SqliteStore s(file, log.sink());
        ExpectProgress(s);
        EXPECT_EQ(s.values().size(), kProgress.size()) << "no key dropped or renamed";
        ASSERT_EQ(DamagedCopies(file).size(), 1u);
        EXPECT_EQ(ReadFile(DamagedCopies(file)[0]), damaged);
        EXPECT_TRUE(log.Any("integrity check")) << (log.lines.empty() ? "" : log.lines.front());
        // Six is the size of the progress map. The values must come from the table, since the
        // index holds one misspelt key.
        EXPECT_TRUE(log.Any("6 values carried into a fresh store"));
        // Saving works from now on, run after run.
        s.SetString("Unlocked", "1,2,3,4,");
        s.Save();
        EXPECT_EQ(s.saveCount(), 1);
    }
    SqliteStore again(file);
    EXPECT_EQ(again.GetString("Unlocked"), "1,2,3,4,");
    EXPECT_EQ(again.GetInt("Next"), 3);
    EXPECT_EQ(again.values().size(), kProgress.size());
    EXPECT_EQ(CheckResult(file, "PRAGMA integrity_check"), "ok");
    // Still one copy: the second open found the fresh file sound and moved nothing aside.
    EXPECT_EQ(DamagedCopies(file).size(), 1u);
}

TEST(SqliteStore, SaveThatMeetsDamageWritesAFreshFile) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    WriteProgress(file);
    LogCapture log;
    SqliteStore s(file, log.sink());
    // The store opened without complaint, so the lines checked later can only come from the damage
    // done below.
    ASSERT_TRUE(log.lines.empty());

    // The file goes bad while the game runs: the index page is no page at all,
    // and the raised change counter makes the open connection read it again.
    const auto [indexRoot, pageSize] = IndexRootAndPageSize(file);
    ASSERT_GT(indexRoot, 1);
    std::string bytes = ReadFile(file);
    bytes[size_t(indexRoot - 1) * size_t(pageSize)] = char(0x42);
    // The change counter is four bytes from offset 24, highest first, so this is its lowest byte.
    // Even a wrap from 255 to 0 leaves it different from before.
    bytes[27] = char(bytes[27] + 1);
    WriteFile(file, bytes);

    s.SetString("Unlocked", "1,2,3,4,");
    s.SetInt("Next", 4);
    s.Save();
    EXPECT_TRUE(log.Any("malformed")) << (log.lines.empty() ? "" : log.lines.front());
    ASSERT_EQ(DamagedCopies(file).size(), 1u);
    EXPECT_EQ(ReadFile(DamagedCopies(file)[0]), bytes);
    EXPECT_EQ(s.saveCount(), 1) << "the save that met the damage still saved";
    s.SetInt("Sound", 0);
    s.Save();
    EXPECT_EQ(s.saveCount(), 2);

    SqliteStore again(file);
    EXPECT_EQ(again.GetString("Unlocked"), "1,2,3,4,");
    EXPECT_EQ(again.GetInt("Next"), 4);
    EXPECT_EQ(again.GetInt("Sound", 7), 0);
    // This run never changed "Finished". Finding it shows that the fresh file gets all the values
    // held in memory, not just the changes since the last save.
    EXPECT_EQ(again.GetString("Finished"), "1,2,");
    EXPECT_EQ(CheckResult(file, "PRAGMA integrity_check"), "ok");
}

TEST(SqliteStore, EveryKindOfDamageInTurnStillSaves) {
    // One damaged file after another: each run still saves what it changed.
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    // Each step spoils the file that the run before it left behind, so a run must leave a whole
    // store with a key index; the second step, for one, needs that index to find its target. One
    // step puts a folder in the file's place, so the store must be able to move that aside as
    // well.
    const std::vector<std::function<void()>> damage{
        [&] { WriteFile(file, std::string(5000, 'z')); },
        [&] { MisspellIndexEntry(file); },
        [&] { WriteFile(file, ReadFile(file).substr(0, 1500)); },
        [&] { fs::remove(file); fs::create_directory(file); },
        [&] { WriteFile(file, "SQLite format 3" + std::string(200, '\0')); },
    };
    WriteProgress(file);
    int run = 0;
    for (const auto& spoil : damage) {
        ++run;
        spoil();
        {
            SqliteStore s(file, [](std::string_view) {});
            EXPECT_TRUE(s.saving()) << "run " << run;
            // The child plays on: the progress is made again, and this run is marked.
            SetProgress(s);
            s.SetInt("run", run);
            s.Save();
        }
        SqliteStore again(file);
        // The number differs from run to run, so a match shows that this run's save arrived and is
        // not left over from an earlier one.
        EXPECT_EQ(again.GetInt("run"), run) << "run " << run;
        ExpectProgress(again);
    }
    // One copy for each kind of damage, five in all. Runs can fall within the same second, so the
    // count holds only if a later copy does not replace an earlier one.
    EXPECT_EQ(DamagedCopies(file).size(), damage.size());
}

TEST(SqliteStore, LockHeldByAnotherProgramIsWaitedForNotTakenForDamage) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    WriteProgress(file);
    const std::string before = Rows(file);
    ASSERT_NE(before, "");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    {
        // The lock outlasts the wait: the file is left alone, this run saves nothing.
        SqliteStore s(file, log.sink(), SqliteStore::Options{.lockWaitMs = 100, .saveWaitMs = 20});
        EXPECT_FALSE(s.saving());
        EXPECT_TRUE(log.Any("is locked by another program")) << (log.lines.empty() ? "" : log.lines.front());
        EXPECT_FALSE(log.Any("damaged"));
        // Shorter than the stored "1,2,3,", so it would show if it reached the file. The
        // comparison of rows at the end proves that it did not.
        s.SetString("Unlocked", "1,");
        s.Save();
    }
    EXPECT_TRUE(DamagedCopies(file).empty());
    EXPECT_TRUE(fs::exists(file));

    // A lock that ends within the wait is simply waited for.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    LogCapture log2;
    {
        // The constructor itself waits here: the lock goes after about 150 ms, well inside the
        // 10000 ms allowed.
        SqliteStore s(file, log2.sink(), SqliteStore::Options{.lockWaitMs = 10000, .saveWaitMs = 20});
        // Joined before the connection is closed, because the thread still uses it for its COMMIT.
        release.join();
        sqlite3_close(other);
        EXPECT_TRUE(s.saving());
        EXPECT_TRUE(log2.lines.empty()) << log2.lines.front();
        ExpectProgress(s);
    }
    EXPECT_EQ(Rows(file), before) << "once closed, the file holds what it held";
}

// Another connection on the file that holds it locked until released (or the end of scope).
class OtherConnection {
public:
    // `begin` picks the kind of lock: "BEGIN IMMEDIATE" takes the right to write, "BEGIN
    // EXCLUSIVE" may shut out readers too, depending on the journal mode. The checks are EXPECT
    // because ASSERT returns from the function, which a constructor does not allow.
    OtherConnection(const fs::path& file, const char* begin) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, begin, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~OtherConnection() { Release(); }
    // May be called more than once: the null check lets the destructor follow an earlier release.
    // It takes no lock of its own, so a test that releases from a thread must join that thread
    // before this object goes.
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// Rules as the game gives them: a list text keeps every element of both, an
// integer the greater.
void GiveMergeRules(KeyValueStore& s) {
    s.SetMergeRule("list", [](const StoreValue& inFile, const StoreValue& mine) -> StoreValue {
        // Starts from the file's text, so its order stays and new items go to the end. Both values
        // must be texts; std::get throws on any other kind.
        std::string merged = std::get<std::string>(inFile);
        const std::string& ours = std::get<std::string>(mine);
        // Takes one item at a time together with its comma. "1,2,5," gives "1,", "2," and "5,";
        // text after the last comma would be left out, so lists must end with one.
        for (size_t at = 0, comma; (comma = ours.find(',', at)) != std::string::npos; at = comma + 1) {
            const std::string item = ours.substr(at, comma - at + 1);
            // The comma put in front of both sides makes it match whole items. Looking for "1," in
            // "11," would succeed, but ",1," is not in ",11,", so the 1 is added. With "1,2,3,4,"
            // in the file, only "5," of "1,2,5," is new.
            if (("," + merged).find("," + item) == std::string::npos) merged += item;
        }
        return merged;
    });
    s.SetMergeRule("furthest", [](const StoreValue& inFile, const StoreValue& mine) -> StoreValue {
        return std::max(std::get<int>(inFile), std::get<int>(mine));
    });
}

TEST(SqliteStore, AMergedKeyNeverTakesBackWhatAnotherWriterLeftInTheFile) {
    // One round of two writers on the same key: both start from `stale`, the other one saves
    // first, then ours saves, and `inFile` is what must be left.
    struct Case {
        const char* what;
        std::string key;
        StoreValue stale, other, mine, inFile;  // what both read at start, what the other wrote, ours, the result
    };
    const Case cases[] = {
        {"a stale list adds its own stops", "list", std::string("1,2,"), std::string("1,2,3,4,"),
         std::string("1,2,5,"), std::string("1,2,3,4,5,")},
        {"a stale list adds nothing", "list", std::string("1,2,"), std::string("1,2,3,4,"), std::string("1,2,"),
         std::string("1,2,3,4,")},
        {"a stale stop stays behind", "furthest", 2, 4, 3, 4},
        {"a further stop goes ahead", "furthest", 2, 4, 6, 6},
        {"a key without a rule is ours", "plain", 2, 4, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir / "progress.sqlite";
        auto set = [&](KeyValueStore& s, const StoreValue& v) {
            if (const int* i = std::get_if<int>(&v)) s.SetInt(c.key, *i);
            else s.SetString(c.key, std::get<std::string>(v));
            s.Save();
        };
        {
            SqliteStore first(file);
            set(first, c.stale);
        }
        // Both stores open before either writes, so each holds the old value. Opening the second
        // one later would let it read the other's change, and there would be nothing to merge.
        SqliteStore other(file), stale(file);
        GiveMergeRules(other);
        GiveMergeRules(stale);
        int told = 0;
        stale.onValuesFromFile = [&] { ++told; };
        set(other, c.other);
        set(stale, c.mine);
        // A third store reads the file, so this sees what was written and not what the writer
        // holds in memory.
        EXPECT_EQ(SqliteStore(file).values().at(c.key), c.inFile) << "the file";
        EXPECT_EQ(stale.values().at(c.key), c.inFile) << "the writer holds what it wrote";
        // For the list, "1,2,5," became "1,2,3,4,5,", so the callback runs once. For 6 against 4
        // the result is still our 6, so it must not run.
        EXPECT_EQ(told, c.mine == c.inFile ? 0 : 1) << "told only when the file added something";
    }
}

TEST(SqliteStore, AfterAMapResetTheFirstSaveEmptiesTheFileAndTheSecondDoesNot) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    WriteProgress(file);
    SqliteStore s(file);
    GiveMergeRules(s);
    s.SetString("list", "1,2,3,");
    s.Save();

    s.DeleteAll();
    s.SetString("list", "1,");
    s.Save();
    // The merge rule for "list" is set aside for this one save; otherwise the file's "1,2,3,"
    // would come straight back. The six progress keys go as well.
    EXPECT_EQ(Rows(file), "list|1|<null>|1,\n") << "the reset takes everything back, merged keys too";

    // Something reaches the file after the reset; the next save keeps it.
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "INSERT INTO kv VALUES('SoundOn', 0, 1, NULL)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);
    }
    s.SetInt("Next", 2);
    s.Save();
    // "SoundOn" survives because the reset was used up by the save before. Rows come in byte
    // order, capitals before small letters, which puts "list" last.
    EXPECT_EQ(Rows(file), "Next|0|2|<null>\nSoundOn|0|1|<null>\nlist|1|<null>|1,\n");
}

TEST(SqliteStore, ASaveWhileAnotherProgramHoldsTheWriteLockReturnsAtOnceAndALaterFrameWritesIt) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    LogCapture log;
    SqliteStore s(file, log.sink());
    s.SetInt("before", 1);
    s.Save();
    ASSERT_FALSE(s.unsaved());

    // Takes the write lock and keeps it, so the save below can neither write nor get past it until
    // Release.
    OtherConnection other(file, "BEGIN IMMEDIATE");
    // The lock ends a little later; a save that waited for it would have written.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Release();
    });
    s.SetInt("during", 2);
    s.Save();
    // Read before the join, while the lock is normally still held. After the join it could no
    // longer tell a save that came back at once from one that waited.
    const bool waitingRightAfter = s.unsaved();
    release.join();
    EXPECT_TRUE(waitingRightAfter) << "the save waited for the lock instead of coming back";
    EXPECT_EQ(s.saveCount(), 1);
    EXPECT_FALSE(SqliteStore(file).HasKey("during"));
    EXPECT_EQ(s.GetInt("during"), 2) << "the change is kept";
    EXPECT_TRUE(log.Any("trying again on a later frame"));

    // Writes the kept change without a new Save call. The count goes from 1 to 2 only now, since
    // the refused attempt was not counted.
    s.RetrySave();
    EXPECT_FALSE(s.unsaved());
    EXPECT_EQ(s.saveCount(), 2);
    EXPECT_EQ(SqliteStore(file).GetInt("during"), 2);
}

TEST(SqliteStore, AChangeStillWaitingForABusyFileIsWrittenWhenTheGameEnds) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    // Held by pointer so that the test can end the store at a chosen moment, while the lock is
    // still held.
    auto s = std::make_unique<SqliteStore>(file, [](std::string_view) {});
    s->SetInt("before", 1);
    s->Save();
    OtherConnection other(file, "BEGIN IMMEDIATE");
    s->SetInt("last", 2);
    s->Save();
    ASSERT_TRUE(s->unsaved());
    // The other program lets go while the game is closing.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Release();
    });
    // The destructor has to write the change whose Save was refused. The lock goes only after
    // about 100 ms, so a single attempt that gave up at once would lose it.
    s.reset();
    release.join();
    EXPECT_EQ(SqliteStore(file).GetInt("last"), 2);
}

TEST(SqliteStore, AStoreLockedAtStartOpensOnceFreeAndLaysThisRunsChangesOverTheFile) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    {
        SqliteStore first(file);
        first.SetString("list", "1,2,3,4,");
        first.SetInt("furthest", 4);
        first.SetInt("Sound", 0);
        first.SetString("gone", "x");
        first.Save();
    }
    LogCapture log;
    auto other = std::make_unique<OtherConnection>(file, "BEGIN EXCLUSIVE");
    SqliteStore s(file, log.sink(), SqliteStore::Options{.lockWaitMs = 50});
    GiveMergeRules(s);
    int told = 0;
    s.onValuesFromFile = [&] { ++told; };
    EXPECT_FALSE(s.keeping());
    EXPECT_TRUE(s.waitingToOpen());
    // The file could not be read, so the run starts from nothing. The changes below are made
    // without knowing what the file holds.
    EXPECT_TRUE(s.values().empty());

    s.SetString("list", "1,2,");
    s.SetInt("furthest", 2);
    s.SetInt("Music", 1);
    // Deletes a key this run cannot see. The deletion must be remembered all the same, or "gone"
    // would return once the file is read.
    s.DeleteKey("gone");
    s.Save();
    s.RetryOpen();
    EXPECT_TRUE(s.waitingToOpen()) << "still held";
    EXPECT_TRUE(s.unsaved());
    EXPECT_EQ(told, 0);

    other.reset();
    // Reads the file, then lays this run's changes over it: the list keeps "1,2,3,4,", the greater
    // of 4 and 2 stays 4, "Sound" comes from the file, "Music" is added and "gone" is removed. The
    // waiting save is written as part of this.
    s.RetryOpen();
    EXPECT_TRUE(s.keeping());
    EXPECT_FALSE(s.waitingToOpen());
    EXPECT_FALSE(s.unsaved());
    EXPECT_GE(told, 1);
    EXPECT_TRUE(log.Any("opened at last"));
    // The comparator has to be the same as in the store's own map, or the two could not be
    // compared with ==.
    const std::map<std::string, StoreValue, std::less<>> expected{
        {"list", std::string("1,2,3,4,")}, {"furthest", 4}, {"Sound", 0}, {"Music", 1}};
    EXPECT_TRUE(s.values() == expected) << "the run holds the file's values with its own laid over them";
    EXPECT_TRUE(SqliteStore(file).values() == expected) << "and the file holds the same";
}

TEST(SqliteStore, AStoreLockedAtStartAndResetMeanwhileEmptiesTheFileWhenItOpens) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    WriteProgress(file);
    auto other = std::make_unique<OtherConnection>(file, "BEGIN EXCLUSIVE");
    SqliteStore s(file, [](std::string_view) {}, SqliteStore::Options{.lockWaitMs = 50});
    GiveMergeRules(s);
    // Resets a store that has not read its file yet. The wipe must be remembered until the file
    // opens, or the six progress keys would survive it.
    s.DeleteAll();
    s.SetString("list", "1,");
    s.Save();
    other.reset();
    // The lock is gone, so this plain Save both opens the file and writes to it; no RetryOpen call
    // is needed.
    s.Save();
    EXPECT_EQ(Rows(file), "list|1|<null>|1,\n") << "the reset is the one deliberate way back";
}

TEST(SqliteStore, ASaveAfterTheHeaderWasOverwrittenMovesToAFreshFile) {
    // Another program writes over the file's first bytes while the game runs:
    // SQLite then finds "not a database", which no retry can mend.
    const std::pair<const char*, std::string> headers[] = {
        {"zeros", std::string(100, '\0')},
        {"text", std::string(100, 'z')},
        {"another format", std::string("PK\x03\x04") + std::string(96, '\x01')},
    };
    for (const auto& [what, header] : headers) {
        SCOPED_TRACE(what);
        TempDir dir;
        const fs::path file = dir / "progress.sqlite";
        WriteProgress(file);
        LogCapture log;
        SqliteStore s(file, log.sink());
        ASSERT_TRUE(log.lines.empty());
        {
            // Opened for reading and writing so that the rest of the file stays as it was. Opening
            // for output alone would empty it, which is a different kind of damage.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(0);
            // Each header is 100 bytes, the size of SQLite's own file header, so the pages'
            // content after it is untouched. The block then closes the stream, which puts the
            // bytes in the file before the save below.
            f.write(header.data(), std::streamsize(header.size()));
        }
        s.SetString("Unlocked", "1,2,3,4,");
        s.Save();
        EXPECT_FALSE(s.unsaved()) << "not left for a retry that can never succeed";
        EXPECT_EQ(s.saveCount(), 1) << "the save that met the damage still saved";
        EXPECT_EQ(DamagedCopies(file).size(), 1u);
        s.SetInt("Sound", 0);
        s.Save();
        EXPECT_EQ(s.saveCount(), 2);
        SqliteStore again(file);
        EXPECT_TRUE(again.saving());
        EXPECT_EQ(again.GetString("Unlocked"), "1,2,3,4,");
        EXPECT_EQ(again.GetInt("Sound", 7), 0);
        EXPECT_EQ(again.GetString("Finished"), "1,2,") << "every value this run held comes along";
    }
}

TEST(SaveBatch, SavesOnceWhenTheOutermostBatchEnds) {
    TempDir dir;
    const fs::path file = dir / "progress.sqlite";
    {
        SqliteStore s(file);
        {
            // While a batch lives, Save only notes that a save is wanted. Its scope therefore has
            // to end before anything can be expected in the file.
            SaveBatch outer(s);
            s.SetInt("Next", 2);
            s.Save();
            {
                SaveBatch inner(s);
                s.SetString("Unlocked", "1,2,");
                s.Save();
            }
            // The inner batch has ended with a Save asked for, yet nothing is written, because the
            // outer one is still open.
            EXPECT_EQ(s.saveCount(), 0) << "held back until the outer batch ends";
            EXPECT_FALSE(SqliteStore(file).HasKey("Next")) << "nothing reached the file yet";
        }
        // Two Save calls in two nested batches come to one write, which carries both values.
        EXPECT_EQ(s.saveCount(), 1);
        {
            SaveBatch nothingSaved(s);
            // Changed without a Save, so the end of the batch has nothing to write, and closing
            // the store does not write it either.
            s.SetInt("unsaved", 1);
        }
        EXPECT_EQ(s.saveCount(), 1) << "a batch without a Save saves nothing";
    }
    SqliteStore again(file);
    EXPECT_EQ(again.GetInt("Next"), 2);
    EXPECT_EQ(again.GetString("Unlocked"), "1,2,");
    EXPECT_FALSE(again.HasKey("unsaved"));
}

}  // namespace
}  // namespace garden
