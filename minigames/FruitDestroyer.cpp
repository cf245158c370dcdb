/*
 * Destroys the game object of whatever collider enters this trigger, without checking what it is.
 */
#include "minigames/FruitDestroyer.h"

#include "platform/EngineAccess.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/physics/Collider2D.h"

namespace garden {

GARDEN_REGISTER(FruitDestroyer) {}

void FruitDestroyer::OnTriggerEnter2D(Collider2D& other) { engine().scenes().Destroy(other.gameObject()); }

}  // namespace garden
