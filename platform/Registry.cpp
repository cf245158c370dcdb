/*
 * Resolves component kinds, fields and methods by name and runs the calls stored in bindings.
 * Register fills a kind's tables before Add hands ownership to the registry, so the lookups can
 * give out plain pointers into them. Invoke later follows such pointers to a component on a live
 * object.
 */
#include "platform/Registry.h"
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "platform/GameObject.h"

namespace garden {

std::string_view ArgTypeName(ArgType t) {
    switch (t) {
        case ArgType::None: return "no argument";
        case ArgType::Bool: return "bool";
        case ArgType::Int: return "integer";
        case ArgType::Float: return "number";
        case ArgType::Text: return "text";
        case ArgType::Object: return "object reference";
    }
    return "?";
}

const FieldInfo* FieldTableBase::FindField(std::string_view n) const {
    for (auto& f : fields_)
        if (f.name == n) return &f;
    return nullptr;
}

// With overloads, the one declared first wins.
const MethodInfo* ComponentKindBase::FindMethod(std::string_view name) const {
    for (auto& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

const MethodInfo* ComponentKindBase::FindMethod(std::string_view name, ArgType arg) const {
    for (auto& m : methods_)
        if (m.name == name && m.arg == arg) return &m;
    return nullptr;
}

// For a method with a parameter, `arg` must hold the matching type: ArgValue reads it with
// std::get, which throws on a mismatch.
void Binding::Invoke() const {
    GameObject* obj = target.get();
    if (!obj || !kind || !method) return;
    if (Component* c = obj->GetComponent(*kind)) method->invoke(*c, arg);
}

// Built on first use, so registrations run by static initialisers in other source files find it
// ready.
Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

const ComponentKindBase* Registry::Find(std::string_view name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : it->second.get();
}

// Comes out in name order, as the map is sorted by name.
std::vector<const ComponentKindBase*> Registry::All() const {
    std::vector<const ComponentKindBase*> out;
    for (auto& [_, k] : kinds_) out.push_back(k.get());
    return out;
}

void Registry::Add(std::unique_ptr<ComponentKindBase> kind) {
    const std::string name = kind->name();
    // Two classes under one name would make scene files ambiguous.
    if (kinds_.count(name)) std::fprintf(stderr, "component kind \"%s\" registered twice\n", name.c_str());
    GARDEN_ASSERT(!kinds_.count(name), "each component kind needs a name of its own; rename one of the two classes");
    kinds_.emplace(name, std::move(kind));
}

}  // namespace garden
