// Loader internals: a scene file after parsing, checked for structure and ready
// to be built any number of times (the scene, and copies of its templates).
//
// Objects built from it point at its templates and animator controllers by raw
// pointer, so it must outlive them; scenes keep theirs (Scene::KeepResources).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace garden {

class Assets;
class AnimatorController;
class ComponentKindBase;
struct FieldInfo;
class Scene;
class SceneResources;

// One field value as written in the file; its type is checked when it is set.
struct FieldDef {
    const FieldInfo* field = nullptr;
    nlohmann::json value;
};

struct ComponentDef {
    const ComponentKindBase* kind = nullptr;
    bool enabled = true;
    std::vector<FieldDef> fields;
    std::string file;  // where it was written, for load messages
};

// Layout rectangle keys; absent ones keep the rectangle's defaults.
struct RectDef {
    std::optional<Vec2> anchorMin, anchorMax, pivot;
    std::optional<Vec2> position, size;        // anchored position and size delta
    std::optional<Vec2> offsetMin, offsetMax;  // instead of position and size
    std::optional<float> z;
};

struct ObjectDef {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    std::optional<Vec3> position;
    std::optional<Vec3> scale;
    std::optional<float> rotation;  // degrees
    std::optional<RectDef> rect;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
};

// An object tree for run-time copies (SceneManager::Instantiate).
class ObjectTemplate {
public:
    const std::string& name() const { return name_; }
    const ObjectDef& root() const { return root_; }
    const SceneResources& owner() const { return *owner_; }

private:
    friend class SceneParser;
    std::string name_;
    ObjectDef root_;
    const SceneResources* owner_ = nullptr;
};

class SceneResources {
public:
    const std::string& sceneName() const { return sceneName_; }
    // The scene file as named in load messages.
    const std::string& file() const { return file_; }
    const std::vector<ObjectDef>& roots() const { return roots_; }
    Assets& assets() const { return *assets_; }

    // nullptr when the scene has no template of that name.
    const ObjectTemplate* FindTemplate(std::string_view name) const;
    // nullptr when the scene has no controller of that name.
    const AnimatorController* FindController(std::string_view name) const;
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> ControllerNames() const;

private:
    friend class SceneParser;
    friend class SceneBuilder;
    std::string sceneName_;
    std::string file_;
    Assets* assets_ = nullptr;
    std::vector<ObjectDef> roots_;
    std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    // Templates are test-built once, on the first BuildScene, so that a bad
    // template fails the scene load instead of a later Instantiate.
    mutable bool templatesChecked_ = false;
};

}  // namespace garden
