// Kill trials: the game's own progress operations write to a store file while
// scripts/kill-trials.sh kills the process at a random moment; the check then
// opens the file as the next run would and compares it with what was flushed.
//
//   kill_trial write DATA_DIR SEED   runs operations until killed; one JSON line
//                                    per operation on stdout:
//                                    {"pending": k, "values": {...}} before its flush,
//                                    {"flushed": k} after it
//   kill_trial write-shared DATA_DIR SEED (the copies take an odd and an even seed)
//                                    one of two copies writing to one store at
//                                    once: no map reset (the one deliberate way
//                                    back), and each operation reported only once
//                                    it is in the file: {"writing": true} first,
//                                    then {"flushed": k, "progress": {...}} per
//                                    operation, the progress this copy then holds
//   kill_trial check-shared DATA_DIR TALLY OUTPUT...
//                                    exit 0 when the store opens cleanly and holds
//                                    every stop, the furthest stops and the passed
//                                    tutorials that any copy of any run on DATA_DIR
//                                    reported flushed (the TALLY keeps them), 1 when
//                                    progress was taken back, 3 when the file does
//                                    not open and read
//   kill_trial check DATA_DIR OUTPUT TALLY
//                                    reads one run's OUTPUT into the TALLY of all
//                                    earlier runs on DATA_DIR (a small file, updated
//                                    in place); exit 0 when the store opens cleanly
//                                    and holds the last flushed operation's values
//                                    (or those of one pending when the kill came),
//                                    1 when a value is lost, 3 when the file does
//                                    not open and read. Prints where the kill came:
//                                    "before" the commit (in an operation's own
//                                    work, or starting up), "inside" it (the
//                                    operation was pending and is not in the file)
//                                    or "after" it (in the file, not yet reported).
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "platform/Engine.h"
#include "platform/Store.h"

namespace garden {
namespace {

using json = nlohmann::json;
constexpr const char* kOpKey = "killTrialOperation";

json ValuesJson(const KeyValueStore& store) {
    json values = json::object();
    for (const auto& [key, value] : store.values()) {
        if (const int* i = std::get_if<int>(&value)) values[key] = *i;
        else values[key] = std::get<std::string>(value);
    }
    return values;
}

void Emit(const json& line) {
    std::fputs((line.dump() + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The progress the game holds, as the shared check compares it.
json Progress() {
    return {{"Unlocked", GlobalVariables::unlockedLevels},
            {"Finished", GlobalVariables::finishedLevels},
            {"Next", GlobalVariables::nextToPlay},
            {"LastFinished", GlobalVariables::lastFinished},
            {"CGTut", GlobalVariables::CGTutorialPassed}};
}

// A game on the store file of `dataDir`, with its persistent objects; null
// (the reason printed) when they cannot be made.
std::unique_ptr<Engine> StartWriter(const std::filesystem::path& dataDir, uint64_t seed) {
    EngineSettings settings;
    settings.assetsDir = GARDEN_ASSETS_DIR;
    settings.dataDir = dataDir;
    settings.seed = seed;
    EngineServices services = EngineServices::Headless(dataDir);
    services.store = std::make_unique<SqliteStore>(dataDir / "progress.sqlite");
    auto engine = std::make_unique<Engine>(settings, std::move(services));
    if (auto error = CreatePersistentObjects(*engine)) {
        std::fprintf(stderr, "kill_trial: %s\n", error->c_str());
        return nullptr;
    }
    return engine;
}

int WriteShared(const std::filesystem::path& dataDir, uint64_t seed) {
    const std::unique_ptr<Engine> game = StartWriter(dataDir, seed);
    if (!game) return 1;
    Engine& engine = *game;
    KeyValueStore& store = engine.store();
    GameManager& gm = *GameManager::instance;
    std::mt19937_64 rng(seed);
    // The two copies (odd and even seeds) play stops of their own, odd or
    // even, so a copy that wrote its own lists over the other's would show.
    const int own = int(seed % 2);
    auto stop = [&] { return 2 + own + 2 * int(rng() % 150); };
    Emit({{"writing", true}});
    for (long op = 1;; ++op) {
        const int kind = int(rng() % 100);
        if (kind < 50) {
            gm.mapLevelNumber = stop();
            gm.FinishLevel(false);
        } else if (kind < 85) {
            gm.UnlockLevel(stop());
        } else if (kind < 95) {
            const SaveBatch one(store);
            store.SetString("VremeQuit", engine.culture().DateTimeText(engine.clock().Now()));
            store.SetInt("LevelReward", int(rng() % 7));
            store.Save();
        } else {
            GlobalVariables::CGTutorialPass(store);
        }
        // The other copy may hold the file: the game retries on later frames.
        while (store.unsaved() || !store.keeping()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            store.RetryOpen();
            store.RetrySave();
        }
        Emit({{"flushed", op}, {"progress", Progress()}});
    }
}

// Every stop, furthest stop and passed tutorial that any copy reported flushed
// on one data folder, over all its runs.
struct SharedTally {
    std::set<int> unlocked, finished;
    int next = 1, lastFinished = -1;
    bool tutorial = false;
    long flushed = 0;

    void Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        if (!in) return;
        const json saved = json::parse(in);
        unlocked = saved.at("Unlocked").get<std::set<int>>();
        finished = saved.at("Finished").get<std::set<int>>();
        next = saved.at("Next");
        lastFinished = saved.at("LastFinished");
        tutorial = saved.at("CGTut");
        flushed = saved.at("flushed");
    }
    void Add(const std::filesystem::path& output) {
        std::ifstream in(output);
        for (std::string text; std::getline(in, text);) {
            const json line = json::parse(text, nullptr, false);
            if (line.is_discarded() || !line.is_object() || !line.contains("progress")) continue;
            const json& p = line["progress"];
            for (int stop : p["Unlocked"]) unlocked.insert(stop);
            for (int stop : p["Finished"]) finished.insert(stop);
            next = std::max(next, p["Next"].get<int>());
            lastFinished = std::max(lastFinished, p["LastFinished"].get<int>());
            tutorial |= p["CGTut"].get<bool>();
            ++flushed;
        }
    }
    void Write(const std::filesystem::path& file) const {
        const json saved{{"Unlocked", unlocked}, {"Finished", finished}, {"Next", next},
                         {"LastFinished", lastFinished}, {"CGTut", tutorial}, {"flushed", flushed}};
        const std::filesystem::path fresh = file.string() + ".fresh";
        std::ofstream(fresh) << saved.dump();
        std::filesystem::rename(fresh, file);
    }
};

// The store file of `dataDir` as the next start opens it; null (the problems
// printed) when it did not open cleanly.
std::unique_ptr<SqliteStore> OpenCleanly(const std::filesystem::path& dataDir) {
    // Shared with the store's log, which outlives this call.
    auto problems = std::make_shared<std::vector<std::string>>();
    auto store = std::make_unique<SqliteStore>(dataDir / "progress.sqlite",
                                               [problems](std::string_view l) { problems->emplace_back(l); });
    for (const auto& p : *problems) std::printf("store: %s\n", p.c_str());
    if (!problems->empty() || !store->saving()) {
        std::printf("unreadable: the store did not open cleanly\n");
        return nullptr;
    }
    return store;
}

int CheckShared(const std::filesystem::path& dataDir, const std::filesystem::path& tallyFile,
                const std::vector<std::filesystem::path>& outputs) {
    SharedTally tally;
    tally.Read(tallyFile);
    const long before = tally.flushed;
    for (const auto& output : outputs) tally.Add(output);
    tally.Write(tallyFile);

    const std::unique_ptr<SqliteStore> opened = OpenCleanly(dataDir);
    if (!opened) return 3;
    SqliteStore& store = *opened;
    std::vector<int> unlocked, finished;
    GlobalVariables::ParseListText(store.GetString("Unlocked"), unlocked);
    GlobalVariables::ParseListText(store.GetString("Finished"), finished);
    const std::set<int> unlockedSet(unlocked.begin(), unlocked.end()), finishedSet(finished.begin(), finished.end());
    std::vector<std::string> lost;
    for (int stop : tally.unlocked)
        if (!unlockedSet.count(stop) && !(stop == 1 && !store.HasKey("Unlocked")))
            lost.push_back("unlocked stop " + std::to_string(stop));
    for (int stop : tally.finished)
        if (!finishedSet.count(stop)) lost.push_back("finished stop " + std::to_string(stop));
    if (unlockedSet.size() != unlocked.size() || finishedSet.size() != finished.size())
        lost.push_back("a list holds a stop twice");
    if (store.GetInt("Next", 1) < tally.next) lost.push_back("next stop " + std::to_string(tally.next));
    if (store.GetInt("LastFinished", -1) < tally.lastFinished)
        lost.push_back("last finished " + std::to_string(tally.lastFinished));
    if (tally.tutorial && store.GetString("CGTut") != "true") lost.push_back("the passed tutorial");
    if (!lost.empty()) {
        std::printf("lost %zu:", lost.size());
        for (size_t i = 0; i < lost.size() && i < 5; ++i) std::printf(" %s;", lost[i].c_str());
        std::printf(" file: Unlocked %s Finished %s Next %d LastFinished %d\n", store.GetString("Unlocked").c_str(),
                    store.GetString("Finished").c_str(), store.GetInt("Next", 1), store.GetInt("LastFinished", -1));
        return 1;
    }
    std::printf("ok shared: %ld operations reported flushed by the copies of this trial\n", tally.flushed - before);
    return 0;
}

int Write(const std::filesystem::path& dataDir, uint64_t seed) {
    const std::unique_ptr<Engine> game = StartWriter(dataDir, seed);
    if (!game) return 1;
    Engine& engine = *game;
    KeyValueStore& store = engine.store();
    GameManager& gm = *GameManager::instance;
    std::mt19937_64 rng(seed);
    // Carries on from what the file already holds, as a restarted game would.
    for (long op = store.GetInt(kOpKey, 0) + 1;; ++op) {
        {
            // The trial's own counter rides in the same flush as the operation.
            const SaveBatch one(store);
            const int kind = int(rng() % 100);
            if (kind < 45) {
                gm.mapLevelNumber = 1 + int(rng() % 8);
                gm.FinishLevel(false);
            } else if (kind < 75) {
                gm.UnlockLevel(2 + int(rng() % 8));
            } else if (kind < 85) {
                store.SetString("VremeQuit", engine.culture().DateTimeText(engine.clock().Now()));
                store.SetInt("LevelReward", int(rng() % 7));
                store.Save();
            } else if (kind < 95) {
                GlobalVariables::CGTutorialPass(store);
            } else {
                gm.ResetMap();
            }
            store.SetInt(kOpKey, int(op));
            store.Save();
            Emit({{"pending", op}, {"values", ValuesJson(store)}});
        }
        Emit({{"flushed", op}});
    }
}

// What the earlier runs on one data folder reported, as far as a later check
// needs it: the last operation reported flushed, and the values of every
// operation from that one on that was about to flush (the file may hold any of
// them). A later run that redid an operation (its first run was killed before
// the flush) replaces the earlier record, since it started from what the file held.
struct Tally {
    long flushed = 0;
    std::map<long, json> pending;

    void Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        if (!in) return;  // the first run on this folder
        const json saved = json::parse(in);
        flushed = saved.at("flushed").get<long>();
        for (const auto& [op, values] : saved.at("pending").items()) pending[std::stol(op)] = values;
    }

    // Adds one run's lines. Returns the operation its last whole line names as
    // pending (0 when that line reports a flush, or there is none), to tell
    // where the kill came.
    long Add(const std::filesystem::path& output) {
        std::ifstream in(output);
        std::string text;
        long lastPending = 0;
        while (std::getline(in, text)) {
            json line = json::parse(text, nullptr, false);
            if (line.is_discarded() || !line.is_object()) continue;  // a line the kill cut short
            if (line.contains("pending")) {
                lastPending = line["pending"].get<long>();
                pending[lastPending] = std::move(line["values"]);
            } else if (line.contains("flushed")) {
                flushed = line["flushed"].get<long>();
                lastPending = 0;
            }
        }
        // No later file can hold an operation older than one reported flushed.
        pending.erase(pending.begin(), pending.lower_bound(flushed));
        return lastPending;
    }

    void Write(const std::filesystem::path& file) const {
        json saved{{"flushed", flushed}, {"pending", json::object()}};
        for (const auto& [op, values] : pending) saved["pending"][std::to_string(op)] = values;
        const std::filesystem::path fresh = file.string() + ".fresh";
        std::ofstream(fresh) << saved.dump();
        std::filesystem::rename(fresh, file);
    }
};

int Check(const std::filesystem::path& dataDir, const std::filesystem::path& output, const std::filesystem::path& tallyFile) {
    Tally tally;
    tally.Read(tallyFile);
    const long lastPending = tally.Add(output);
    tally.Write(tallyFile);

    const std::unique_ptr<SqliteStore> opened = OpenCleanly(dataDir);
    if (!opened) return 3;
    SqliteStore& store = *opened;
    const json actual = ValuesJson(store);
    const long at = store.GetInt(kOpKey, 0);
    // Every operation reported flushed is in the file, and the file holds
    // exactly what its last operation flushed, nothing half-written.
    const auto expected = tally.pending.find(at);
    const long flushed = tally.flushed;
    const bool ok = at >= flushed && (at == 0 ? actual.size() <= 1 : expected != tally.pending.end() && expected->second == actual);
    if (!ok) {
        std::printf("lost: file at operation %ld, flushed %ld\nfile: %s\nexpected: %s\n", at, flushed,
                    actual.dump().c_str(),
                    expected != tally.pending.end() ? expected->second.dump().c_str() : "(none)");
        return 1;
    }
    // A pending last line names the operation whose commit the kill met.
    const char* when = lastPending == 0 ? "before" : at == lastPending ? "after" : "inside";
    std::printf("ok %s: operation %ld (%ld reported flushed)\n", when, at, flushed);
    return 0;
}

}  // namespace
}  // namespace garden

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 4) return garden::Write(argv[2], std::stoull(argv[3]));
    if (mode == "check" && argc == 5) return garden::Check(argv[2], argv[3], argv[4]);
    if (mode == "write-shared" && argc == 4) return garden::WriteShared(argv[2], std::stoull(argv[3]));
    if (mode == "check-shared" && argc >= 5)
        return garden::CheckShared(argv[2], argv[3], std::vector<std::filesystem::path>(argv + 4, argv + argc));
    std::fprintf(stderr,
                 "usage: kill_trial write DATA_DIR SEED | kill_trial check DATA_DIR OUTPUT TALLY\n"
                 "     | kill_trial write-shared DATA_DIR SEED | kill_trial check-shared DATA_DIR TALLY OUTPUT...\n");
    return 2;
}
