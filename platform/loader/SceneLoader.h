// Scene files: parsing JSON scene data and building scene objects from it.
// See docs/scene-format.md for the format.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace garden {

class Assets;
class GameObject;
class Scene;
class SceneResources;
class ObjectTemplate;

// Bad scene data. The message names the file, the object path and the field.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses a scene file (with the pieces it includes). Throws LoadError.
std::shared_ptr<const SceneResources> ParseSceneFile(std::string_view sceneName,
                                                     const std::filesystem::path& file, Assets& assets);
// The same for JSON text; `baseDir` resolves included pieces.
std::shared_ptr<const SceneResources> ParseSceneText(std::string_view sceneName, std::string_view jsonText,
                                                     const std::filesystem::path& baseDir, Assets& assets);
// Creates the scene's objects as roots of `scene`, every field set; runs no
// life-cycle hook. Throws LoadError and then leaves `scene` without new roots.
void BuildScene(const std::shared_ptr<const SceneResources>& resources, Scene& scene);
// A copy of a template: a detached object tree, fields set, no hooks run.
std::unique_ptr<GameObject> BuildTemplate(const ObjectTemplate& tmpl, Scene& scene);

}  // namespace garden
