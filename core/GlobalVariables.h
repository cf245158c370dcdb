// The player's progress: unlocked and finished map stops, the next stop, the
// highest stop finished, the tutorial flags and the next mini-game, plus the
// values the transition scene hands across a scene change.
//
// All values and operations are class-wide: other components read and write
// them directly. The component only marks its object persistent and loads the
// values from the store when it is created; each change is written back by the
// operation that makes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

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

    // Creation: persistent object, fresh lists, every value loaded.
    void Awake() override;

    static void LoadUnlockedLevelsFromPrefs();
    static void SaveUnlockedLevelsToPrefs();
    static void LoadFinished();
    static void SaveFinished();
    static void LoadNextToPlay();
    // Writes nothing at all while nextToPlay is 1.
    static void SaveNextToPlay();
    static void LoadLastFinished();
    static void SaveLastFinished();
    static void LoadMiniGameType();
    // Writes "MGT" without flushing; the next flush of any operation keeps it.
    static void SaveMiniGameType();
    static void LoadTutorialVars();
    // Unlocks a next-to-play stop that the store holds as locked (logged).
    static void HealNextToPlay();
    static void CGTutorialPass();
    static void GFTutorialPass();
    static void FSTutorialPass();
    static void LoadRelaxedPlay();
    // Writes and flushes "RelaxedPlay".
    static void SaveRelaxedPlay();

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
