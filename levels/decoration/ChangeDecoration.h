// One decoration of a Garden Decoration level: each click shows its next
// picture, round and round, and the game manager stores the choice. Its number
// is its place among the "ChangeButtons" holder's children.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace garden {

class Image;
class Sprite;

class ChangeDecoration : public Component {
    GARDEN_COMPONENT(ChangeDecoration)
public:
    std::vector<const Sprite*> images;  // its looks, in cycling order
    Ref<Image> image;                   // shows the current look

    // The click: the next picture, stored.
    void ChangeImage();
    // Picture `index`, stored; the level set-up restores the stored looks with it.
    void ChangeImage(int index);

private:
    void Show(int index);
};

}  // namespace garden
