// Kill trials: the game's own progress operations write to a store file while
// scripts/kill-trials.sh kills the process at a random moment; the check then
// opens the file as the next run would and compares it with what was flushed.
//
//   kill_trial write DATA_DIR SEED   runs operations until killed; one JSON line
//                                    per operation on stdout:
//                                    {"pending": k, "values": {...}} before its flush,
//                                    {"flushed": k} after it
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
#include <random>
#include <string>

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

int Write(const std::filesystem::path& dataDir, uint64_t seed) {
    EngineSettings settings;
    settings.assetsDir = GARDEN_ASSETS_DIR;
    settings.dataDir = dataDir;
    settings.seed = seed;
    EngineServices services = EngineServices::Headless(dataDir);
    services.store = std::make_unique<SqliteStore>(dataDir / "progress.sqlite");
    Engine engine(settings, std::move(services));
    if (auto error = CreatePersistentObjects(engine)) {
        std::fprintf(stderr, "kill_trial: %s\n", error->c_str());
        return 1;
    }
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
                GlobalVariables::CGTutorialPass();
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

    std::vector<std::string> problems;
    SqliteStore store(dataDir / "progress.sqlite", [&](std::string_view l) { problems.emplace_back(l); });
    for (const auto& p : problems) std::printf("store: %s\n", p.c_str());
    if (!problems.empty() || !store.saving()) {
        std::printf("unreadable: the store did not open cleanly\n");
        return 3;
    }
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
    std::fprintf(stderr, "usage: kill_trial write DATA_DIR SEED | kill_trial check DATA_DIR OUTPUT TALLY\n");
    return 2;
}
