#include "Physics2D.h"

#include <algorithm>
#include <unordered_map>

#include "../Engine.h"
#include "../GameObject.h"
#include "../ui/SpriteRenderer.h"
#include "Collider2D.h"

namespace garden {

Physics2D::Physics2D(Engine& engine) : engine_(engine) {}

Physics2D::~Physics2D() {
    for (Collider2D* c : colliders_) c->registeredWith_ = nullptr;
}

void Physics2D::Register(Collider2D& c) {
    if (c.registeredWith_ == this) return;
    c.registeredWith_ = this;
    colliders_.push_back(&c);
}

void Physics2D::Unregister(Collider2D& c) {
    std::erase(colliders_, &c);
    if (c.registeredWith_ == this) c.registeredWith_ = nullptr;
}

namespace {
int SortingOrderOf(const GameObject& o) {
    const auto* r = o.GetComponentInParent<SpriteRenderer>();
    return r ? r->sortingOrder : 0;
}
}  // namespace

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint) const {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : colliders_)
        if (c->isActiveAndEnabled() && c->OverlapPoint(worldPoint)) hits.push_back(c);
    if (hits.size() <= 1) return hits.empty() ? nullptr : hits.front();

    // Topmost: the higher sorting order, then the later object in tree order.
    std::unordered_map<const GameObject*, size_t> treeIndex;
    size_t next = 0;
    engine_.scenes().ForEachObject([&](GameObject& o) { treeIndex[&o] = next++; });
    Collider2D* best = nullptr;
    int bestOrder = 0;
    size_t bestIndex = 0;
    for (Collider2D* c : hits) {
        const int order = SortingOrderOf(c->gameObject());
        const size_t index = treeIndex[&c->gameObject()];
        if (!best || order > bestOrder || (order == bestOrder && index >= bestIndex)) {
            best = c;
            bestOrder = order;
            bestIndex = index;
        }
    }
    return best;
}

void Physics2D::Step(float /*dt*/) {
    // Bodies are not simulated yet; colliders take point tests only.
}

}  // namespace garden
