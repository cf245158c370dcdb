// The play corner's tap game: little garden friends (ladybugs, bees or
// butterflies, as chosen on the menu) wander across the leaves; each one
// tapped flies off and counts. The round lasts `roundSeconds` of play, shown
// as a shrinking vine, then the final pop-up shows the count. Nothing moves
// or counts while the menu's controller says play is held (pause, tutorial).
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSource.h"

namespace garden {

class GameObject;
class ObjectTemplate;
class Sprite;
class Image;
class Text;
class Critter;
class ButtonsScript;

class CritterRound : public Component {
    GARDEN_COMPONENT(CritterRound)
public:
    // Which friend the menu chose (an index into `critterPictures`); kept across the scene load.
    static int chosenCritter;
    static void Choose(int critter) { chosenCritter = critter; }

    const ObjectTemplate* critterTemplate = nullptr;
    std::vector<const Sprite*> critterPictures;  // one per friend on the menu's row
    std::vector<Ref<Image>> chosenIcons;         // show the chosen friend (score counter, final pop-up)
    Ref<GameObject> field;                       // where they walk; they come in at its left and right edges
    Ref<GameObject> timeBar;                     // its width follows the time left
    Ref<Text> scoreText;
    // One per friend, as `critterPictures`: what a tapped friend says (a buzz
    // for a bee); a friend without one gives the second click.
    std::vector<Ref<AudioSource>> critterSounds;
    float roundSeconds = 30;
    float spawnSeconds = 1.1f;  // a new friend this often, while fewer than maxCritters walk
    int maxCritters = 5;
    float critterSpeed = 170;   // canvas units per second
    int scorePerCatch = 1;
    int coinsPerCatch = 1;

    void Start() override;

    // Whether friends may move and be caught now.
    bool playing() const;
    float secondsLeft() const { return secondsLeft_; }
    int caught() const { return caught_; }
    // A friend was tapped: it counts, and the counter and a sound answer.
    void Catch(Critter& critter);

private:
    Routine Round();
    void Spawn();
    void ShowTimeLeft();
    int Walking() const;

    float secondsLeft_ = 0;
    int caught_ = 0;
    bool over_ = false;
    float timeBarWidth_ = 0;
};

}  // namespace garden
