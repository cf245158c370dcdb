// The player's progress: unlocked and finished map stops, the next stop, the
// highest stop finished, the tutorial flags and the next mini-game, plus the
// values the transition scene hands across a scene change.
//
// All values and operations are class-wide: other components read and write
// them directly. The component only marks its object persistent and loads the
// values from the store when it is created; each change is written back by the
// operation that makes it.
//
// The progress lists and stops merge with what the store file holds when they
// are written (the union of the lists, the furthest stops), so that no other
// writer's progress is taken back; when progress came from the file that way,
// every value is read again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Store.h"

namespace garden {

class GlobalVariables : public Component {
    GARDEN_COMPONENT(GlobalVariables)
public:
    // Map stop numbers (from 1), in the order they were unlocked / first finished.
    static std::vector<int> unlockedLevels;
    static std::vector<int> finishedLevels;
    static int nextToPlay;    // 1 at start
    static int lastFinished;  // 0 at start; -1 once loaded from a store without it
    static bool CGTutorialPassed;
    static bool GFTutorialPassed;
    static bool FSTutorialPassed;
    // "RelaxedPlay": a grown-up's choice that hides the clocks and lets no
    // countdown run out; off when absent.
    static bool relaxedPlay;
    // Hand-over to the transition scene.
    static std::string SceneToLoad;
    static bool levelLoad;
    static bool showBackInterstitial;
    static bool showCheckInterstitial;

    // Creation: persistent object, fresh lists, every value loaded, the
    // progress keys' merge rules given to the store.
    void Awake() override;
    // Every persistent value read again from the store (fresh lists); writes nothing.
    static void LoadAll(KeyValueStore& store);
    // The merge rules of "Unlocked" and "Finished" (the file's list, then this
    // run's stops it lacks) and of "Next" and "LastFinished" (the furthest).
    static StoreValue MergeLists(const StoreValue& inFile, const StoreValue& mine);
    static StoreValue MergeFurthest(const StoreValue& inFile, const StoreValue& mine);

    // The loads and saves below read and write `store`, the running engine's.
    static void LoadUnlockedLevelsFromPrefs(KeyValueStore& store);
    static void SaveUnlockedLevelsToPrefs(KeyValueStore& store);
    static void LoadFinished(KeyValueStore& store);
    static void SaveFinished(KeyValueStore& store);
    static void LoadNextToPlay(KeyValueStore& store);
    // Writes nothing at all while nextToPlay is 1.
    static void SaveNextToPlay(KeyValueStore& store);
    static void LoadLastFinished(KeyValueStore& store);
    static void SaveLastFinished(KeyValueStore& store);
    static void LoadMiniGameType(KeyValueStore& store);
    // Writes "MGT" without flushing; the next flush of any operation keeps it.
    static void SaveMiniGameType(KeyValueStore& store);
    static void LoadTutorialVars(KeyValueStore& store);
    // Unlocks a next-to-play stop that the store holds as locked (logged).
    static void HealNextToPlay(KeyValueStore& store);
    static void CGTutorialPass(KeyValueStore& store);
    static void GFTutorialPass(KeyValueStore& store);
    static void FSTutorialPass(KeyValueStore& store);
    static void LoadRelaxedPlay(KeyValueStore& store);
    // Writes and flushes "RelaxedPlay".
    static void SaveRelaxedPlay(KeyValueStore& store);

    // Switches off all log output of the application.
    void DisableLog();

    // The stored form of an integer list: "1,2,5," (every element followed by
    // a comma); "" for the empty list.
    static std::string ListText(const std::vector<int>& list);
    // Appends the elements of a list text to `list`. Text after the last comma
    // is ignored; an element that is not a 32-bit decimal integer (only a store
    // changed outside the game holds one) is skipped with a log line naming `key`.
    static void ParseListText(std::string_view text, std::vector<int>& list, std::string_view key = "");
};

}  // namespace garden
