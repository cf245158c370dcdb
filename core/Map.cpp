/*
 * Paints the progress held in GlobalVariables onto the stops and records their levels in the game
 * manager. RefreshMap needs only the stops container, so the map is drawn even without a game
 * manager. The locked flag it writes on each LevelOnMapScript decides what a later click on that
 * stop does.
 */
#include "core/Map.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GlobalVariables.h"
#include "core/LevelOnMapScript.h"
#include "core/SceneQueries.h"
#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Image.h"

namespace garden {

GARDEN_REGISTER(Map) {
    kind.Field("lockedSprite", &Map::lockedSprite)
        .Field("nextToPlaySprite", &Map::nextToPlaySprite)
        .Field("playedSprite", &Map::playedSprite);
    kind.Method("RefreshMap", &Map::RefreshMap);
}

namespace {

bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// The state picture is the stop's second child; a stop without that child or without an Image on
// it is left as it is.
void SetPicture(GameObject& stop, const Sprite* picture) {
    if (GameObject* state = stop.child(1))
        if (auto* image = state->GetComponent<Image>()) image->SetSprite(picture);
}

}  // namespace

void Map::Start() {
    RefreshMap();
    GameManager* gm = GameManager::instance.get();
    GameObject* levels = UnderRootCanvas(engine(), levelsPath);
    if (!gm || !levels) return;
    // Cleared first, so that coming back to the map does not add the same stops twice.
    gm->mapStops.clear();
    for (size_t i = 0; i < levels->childCount(); ++i)
        if (auto* script = levels->child(i)->GetComponent<LevelOnMapScript>()) gm->mapStops.push_back(script->Choice());
}

void Map::RefreshMap() {
    GameObject* levels = UnderRootCanvas(engine(), levelsPath);
    if (!levels) return;
    for (size_t i = 0; i < levels->childCount(); ++i) {
        GameObject& stop = *levels->child(i);
        // The number comes from the child order, not from the script's mapLevelNumber, so the two
        // must agree: child 0 is stop 1.
        const int n = int(i) + 1;
        auto* script = stop.GetComponent<LevelOnMapScript>();
        if (Contains(GlobalVariables::unlockedLevels, n)) {
            if (script) script->locked = false;
            SetPicture(stop, n == GlobalVariables::nextToPlay ? nextToPlaySprite : playedSprite);
            // Finished is looked at only for unlocked stops; a number in finishedLevels alone
            // still draws as locked.
            if (Contains(GlobalVariables::finishedLevels, n)) {
                // A finished stop shows only its third child.
                for (size_t c = 0; c < 2; ++c)
                    if (GameObject* part = stop.child(c)) part->SetActive(false);
                if (GameObject* done = stop.child(2)) done->SetActive(true);
            }
        } else {
            SetPicture(stop, lockedSprite);
            if (script) script->locked = true;
        }
    }
}

}  // namespace garden
