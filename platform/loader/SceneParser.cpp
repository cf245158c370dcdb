// Scene files to SceneResources: the structure of objects, includes of shared
// pieces, templates and animator controllers. Field values are only matched to
// their fields here; their types are checked when objects are built.
//
//   - ParseSceneFile / ParseSceneText   entry points
//   - SceneParser                        top level, sections, includes, objects
//   - SceneResources lookups
#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/loader/LoaderSupport.h"
#include "platform/loader/SceneLoader.h"
#include "platform/loader/SceneResources.h"
#include "platform/Registry.h"
#include "platform/anim/AnimatorJson.h"

namespace garden {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The cast matters: std::tolower is undefined for negative values other than EOF, and a plain char
// may be negative.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Serves both as the check for unknown keys and as the list printed in the message. A new key
// needs an entry here as well as its branch in ParseObject, or files using it are refused.
const std::vector<std::string> kObjectKeys = {"name",  "tag",      "layer", "active",     "position", "scale",
                                              "rotation", "rect", "components", "children"};
// The message in ParseInclude spells these keys out by hand, so the two have to be changed
// together.
const std::vector<std::string> kIncludeKeys = {"include", "name", "active", "position", "rect", "tag"};
const std::vector<std::string> kRectKeys = {"anchorMin", "anchorMax", "pivot",    "position",
                                            "size",      "offsetMin", "offsetMax", "z"};

bool Contains(const std::vector<std::string>& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// Where a problem is, for load messages: the file and what lies inside it.
struct Where {
    std::string file;
    std::string what;  // `object "Canvas/Top", component Image` or empty

    // Returns a narrower place and leaves this one as it is: `object "Canvas/Top"` followed by
    // `component Image` gives `object "Canvas/Top", component Image`.
    Where Then(const std::string& more) const { return {file, what.empty() ? more : what + ", " + more}; }
    [[noreturn]] void Fail(const std::string& message) const {
        throw LoadError(file + ": " + (what.empty() ? "" : what + ": ") + message);
    }
};

// One parser reads one scene; the entry points make a temporary one for each call. While objects
// are parsed, every include adds the templates and controllers of its piece to the two source
// maps. Parse turns those sources into finished templates and controllers only after the scene's
// own objects, so what the pieces brought is included.
class SceneParser {
public:
    SceneParser(std::string_view sceneName, fs::path scenesDir, Assets& assets)
        : sceneName_(sceneName), scenesDir_(std::move(scenesDir)), assets_(assets) {}

    std::shared_ptr<const SceneResources> Parse(const json& doc, const std::string& file) {
        auto res = std::make_shared<SceneResources>();
        res->sceneName_ = sceneName_;
        res->file_ = file;
        // A bare pointer: the assets must outlive the resources, as asset ids are looked up
        // through it when fields are set.
        res->assets_ = &assets_;
        const Where top{file, ""};
        if (!doc.is_object()) top.Fail("a scene file holds an object ({ \"objects\": [...] }), got " + DescribeJson(doc));
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (!Contains({"scene", "objects", "templates", "controllers"}, it.key()))
                top.Fail("unknown key \"" + it.key() + "\" (keys of a scene: scene, objects, templates, controllers)");
        // The key is optional, but when present it must agree with the name the scene is loaded
        // under.
        if (auto it = doc.find("scene"); it != doc.end()) {
            if (!it->is_string()) top.Fail("\"scene\" must be the scene name as text, got " + DescribeJson(*it));
            if (it->get<std::string>() != sceneName_)
                top.Fail("\"scene\" says \"" + it->get<std::string>() + "\" but the scene is loaded as \"" +
                         sceneName_ + "\"");
        }
        // The scene's own sections go in before any piece's. If a piece then brings a different
        // template of the same name, the message is placed at the piece and points back to the
        // scene file.
        MergeSections(doc, file);
        if (auto it = doc.find("objects"); it != doc.end()) {
            if (!it->is_array()) top.Fail("\"objects\" must be a list of objects, got " + DescribeJson(*it));
            for (size_t i = 0; i < it->size(); ++i)
                res->roots_.push_back(ParseObject((*it)[i], file, "", i, std::nullopt));
        }
        // Templates may include pieces that bring further templates.
        for (bool more = true; more;) {
            more = false;
            for (auto& [name, source] : templateSources_) {
                // Each pass finishes one template and starts over, since parsing it may have added
                // sources, also under names that sort before it. With "Pear" just parsed and
                // "Apple" brought in by its piece, the next pass finds "Apple". The pass that
                // finds every name done ends the loop.
                if (res->templates_.count(name)) continue;
                auto t = std::make_unique<ObjectTemplate>();
                t->name_ = name;
                // A plain pointer back to the resources that own the template; the builder uses it
                // to look up what the template's fields refer to.
                t->owner_ = res.get();
                scope_ = "template \"" + name + "\", ";
                // `source` stays valid although the call may add to templateSources_, because
                // inserting into a std::map does not move its entries.
                t->root_ = ParseObject(source.value, source.file, "", 0, std::nullopt);
                // Cleared so that later messages are not marked as belonging to this template.
                scope_.clear();
                res->templates_.emplace(name, std::move(t));
                more = true;
                break;  // the map may have grown
            }
        }
        // Controllers come after the template loop because an include inside a template can still
        // add some.
        for (auto& [name, source] : controllerSources_) {
            const Where at{source.file, "controller \"" + name + "\""};
            try {
                // A LoadError passes through unchanged. It is a std::exception too, so its handler
                // has to stand first; otherwise its message would get the file and controller name
                // put in front a second time or out of place.
                res->controllers_.emplace(name, ParseAnimatorController(source.value, name, assets_));
            } catch (const LoadError&) {
                throw;
            } catch (const std::exception& e) {
                at.Fail(e.what());
            }
        }
        return res;
    }

private:
    // A definition waiting to be parsed: a copy of its JSON and the file it came from, for
    // messages.
    struct Source {
        json value;
        std::string file;
    };

    // --- sections ---

    void MergeSections(const json& doc, const std::string& file) {
        MergeSection(doc, "templates", "template", file, templateSources_);
        MergeSection(doc, "controllers", "controller", file, controllerSources_);
    }

    static void MergeSection(const json& doc, const char* key, const char* what, const std::string& file,
                             std::map<std::string, Source, std::less<>>& into) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        const Where at{file, ""};
        if (!it->is_object())
            at.Fail(std::string("\"") + key + "\" must be an object of " + what + "s by name, got " +
                    DescribeJson(*it));
        for (auto e = it->begin(); e != it->end(); ++e) {
            auto found = into.find(e.key());
            // A piece that is included twice brings its sections twice. Definitions equal to the
            // known one are passed over, and only a different one under the same name is an error.
            if (found == into.end()) {
                into.emplace(e.key(), Source{e.value(), file});
            } else if (found->second.value != e.value()) {
                at.Fail(std::string(what) + " \"" + e.key() + "\" differs from the " + what + " of that name in " +
                        found->second.file);
            }
        }
    }

    // --- objects ---

    Where ObjectWhere(const std::string& file, const std::string& path) const {
        return {file, scope_ + "object \"" + path + "\""};
    }

    static std::string ChildPath(const std::string& parentPath, const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    }
    // Label of an object whose name cannot be read: its position among its siblings.
    static std::string UnnamedPath(const std::string& parentPath, size_t index) {
        // `index` counts from 0 and the label from 1: the second child of "Canvas" is called
        // "Canvas/#2".
        return ChildPath(parentPath, "#" + std::to_string(index + 1));
    }

    std::string CheckedName(const json& j, const Where& at) const {
        if (!j.is_string()) at.Fail("\"name\" must be text, got " + DescribeJson(j));
        std::string name = j.get<std::string>();
        if (name.empty()) at.Fail("\"name\" is empty");
        // The builder splits paths at "/" and takes "." and ".." as steps, so no path could reach
        // an object with such a name.
        if (name.find('/') != std::string::npos || name == "." || name == "..")
            at.Fail("\"name\" \"" + name + "\" cannot be used in paths (no \"/\", not \".\" or \"..\")");
        return name;
    }

    // Parses one object and, by recursion, its children. `outerName` is the name given beside an
    // include; it takes the place of the object's own name in the path shown in messages. For a
    // piece object "Button" included as "Play" under "Menu", failures name "Menu/Play".
    ObjectDef ParseObject(const json& j, const std::string& file, const std::string& parentPath, size_t index,
                           std::optional<std::string> outerName) {
        if (!j.is_object())
            ObjectWhere(file, UnnamedPath(parentPath, index)).Fail("expected an object, got " + DescribeJson(j));
        // Guards the stack against absurd files; real scenes are a dozen levels deep.
        if (depth_ >= kMaxDepth)
            ObjectWhere(file, UnnamedPath(parentPath, index))
                .Fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // Counted after the check, so with a limit of 200 the 200th level passes and the 201st
        // fails. An include uses two levels, one for itself and one for the object in its piece.
        ++depth_;
        // Takes the level off again on every way out, returns and exceptions alike.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        // Decided before the name is looked at, because an include may leave the name out and
        // accepts a different set of keys.
        if (j.contains("include")) return ParseInclude(j, file, parentPath, index, std::move(outerName));

        // Without `outerName` the object's own name is needed here already, and until it is known
        // messages can only give the object's position.
        std::string pathName = outerName.value_or("");
        if (!outerName) {
            auto n = j.find("name");
            const Where unnamed = ObjectWhere(file, UnnamedPath(parentPath, index));
            if (n == j.end()) unnamed.Fail("missing \"name\"");
            pathName = CheckedName(*n, unnamed);
        }
        const std::string path = ChildPath(parentPath, pathName);
        const Where at = ObjectWhere(file, path);

        ObjectDef def;
        // With an `outerName` the block above was skipped, so this is where the piece's own name
        // is first read. It is required even when the include replaces it afterwards.
        if (auto n = j.find("name"); n != j.end())
            def.name = CheckedName(*n, at);
        else
            at.Fail("missing \"name\"");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Contains(kObjectKeys, it.key()))
                at.Fail("unknown key \"" + it.key() + "\" (keys of an object: " + JoinNames(kObjectKeys) +
                        "; or \"include\")");
        if (auto it = j.find("tag"); it != j.end()) def.tag = Text(*it, at.Then("key \"tag\""));
        if (auto it = j.find("layer"); it != j.end()) def.layer = Int(*it, at.Then("key \"layer\""));
        if (auto it = j.find("active"); it != j.end()) def.active = Bool(*it, at.Then("key \"active\""));
        if (auto it = j.find("position"); it != j.end()) def.position = Vec3Of(*it, at.Then("key \"position\""));
        if (auto it = j.find("scale"); it != j.end()) {
            // One number scales all axes alike: 2 becomes {2, 2, 2}.
            if (it->is_number()) {
                const float s = it->get<float>();
                def.scale = Vec3{s, s, s};
            } else {
                def.scale = Vec3Of(*it, at.Then("key \"scale\""));
            }
        }
        if (auto it = j.find("rotation"); it != j.end()) def.rotation = Number(*it, at.Then("key \"rotation\""));
        // Merging over an empty RectDef lets the same code read a rect of its own and an override
        // beside an include.
        if (auto it = j.find("rect"); it != j.end()) def.rect = MergeRect(RectDef{}, *it, at.Then("key \"rect\""));
        CheckPlacement(def, at);
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) at.Fail("\"components\" must be a list, got " + DescribeJson(*it));
            for (size_t i = 0; i < it->size(); ++i) def.components.push_back(ParseComponent((*it)[i], file, at, i));
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) at.Fail("\"children\" must be a list of objects, got " + DescribeJson(*it));
            // The children get no outer name, since an include renames only the top object of its
            // piece. Their `path` already contains the new name.
            for (size_t i = 0; i < it->size(); ++i)
                def.children.push_back(ParseObject((*it)[i], file, path, i, std::nullopt));
        }
        return def;
    }

    // Returns the object of a piece file as if it were written in place of the include: it loads
    // the piece, merges its sections, parses its object and then applies the overrides.
    ObjectDef ParseInclude(const json& j, const std::string& file, const std::string& parentPath, size_t index,
                            std::optional<std::string> outerName) {
        Where at = ObjectWhere(file, UnnamedPath(parentPath, index));
        std::optional<std::string> ownName;
        if (auto n = j.find("name"); n != j.end()) ownName = CheckedName(*n, at);
        // The object of a piece may itself be an include with a name. The outer name labels the
        // path, as it is also the one that stays: overrides are applied from the innermost include
        // outwards.
        const std::optional<std::string> pathName = outerName ? outerName : ownName;
        if (pathName) at = ObjectWhere(file, ChildPath(parentPath, *pathName));
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Contains(kIncludeKeys, it.key()))
                at.Fail("unknown key \"" + it.key() + "\" beside \"include\" (an include takes only the overrides " +
                        "name, active, position, rect, tag)");
        const json& inc = j["include"];
        if (!inc.is_string() || inc.get<std::string>().empty())
            at.Fail("\"include\" must be the path of a piece file, got " + DescribeJson(inc));
        // Relative to the scene's directory at every level; an include inside a piece does not
        // start from the piece's own directory.
        const fs::path pieceFile = (scenesDir_ / inc.get<std::string>()).lexically_normal();
        const std::string display = pieceFile.string();
        std::error_code ec;
        // The canonical path makes different ways to the same file, such as a symbolic link, count
        // as one piece, both in the cache and in the cycle check. If it cannot be had, the
        // normalised path serves as the key.
        fs::path key = fs::weakly_canonical(pieceFile, ec);
        if (ec) key = pieceFile;

        // Without this check, a piece that includes itself, directly or through others, would
        // recurse until the depth limit and be reported as nested too deeply. The message shows
        // the way round, such as "a.json -> b.json -> a.json".
        if (std::find(includeStack_.begin(), includeStack_.end(), key.string()) != includeStack_.end()) {
            std::string chain;
            for (const auto& d : includeDisplay_) chain += d + " -> ";
            at.Fail("include cycle: " + chain + display);
        }
        // Tested here so that the message names the object with the include; LoadJsonFile could
        // only name the file. A piece already in the cache is not looked for on disk again.
        if (!pieces_.count(key.string()) && !fs::is_regular_file(pieceFile, ec))
            at.Fail("there is no piece file " + display);
        // The reference stays valid while nested includes load more pieces, because std::map
        // entries do not move when others are added.
        const json& piece = LoadPiece(key.string(), pieceFile, display);
        const Where pieceTop{display, ""};
        if (!piece.is_object() || !piece.contains("object"))
            pieceTop.Fail("a piece file holds { \"object\": {...} } (with optional controllers and templates)");
        for (auto it = piece.begin(); it != piece.end(); ++it)
            if (!Contains({"object", "controllers", "templates"}, it.key()))
                pieceTop.Fail("unknown key \"" + it.key() + "\" (keys of a piece: object, controllers, templates)");
        MergeSections(piece, display);

        // Holds only the pieces being parsed at this moment, so the same piece may appear any
        // number of times side by side. On an exception the entries stay, but the whole parse ends
        // with it.
        includeStack_.push_back(key.string());
        includeDisplay_.push_back(display);
        // From here on the piece's name is the file, so failures inside it, and the components
        // read from it, are reported there and not under the including file.
        ObjectDef def = ParseObject(piece["object"], display, parentPath, index, pathName);
        includeStack_.pop_back();
        includeDisplay_.pop_back();

        // Overrides, as written beside the include.
        if (ownName) def.name = *ownName;
        // Applied after the piece is parsed, so a value beside the include replaces the piece's
        // own; keys left out keep what the piece says.
        if (auto it = j.find("active"); it != j.end()) def.active = Bool(*it, at.Then("key \"active\""));
        if (auto it = j.find("tag"); it != j.end()) def.tag = Text(*it, at.Then("key \"tag\""));
        if (auto it = j.find("position"); it != j.end()) def.position = Vec3Of(*it, at.Then("key \"position\""));
        // Merged key by key, unlike position: an override that gives only "size" keeps the piece's
        // anchors and pivot.
        if (auto it = j.find("rect"); it != j.end())
            def.rect = MergeRect(def.rect.value_or(RectDef{}), *it, at.Then("key \"rect\""));
        // Checked a second time because the override can bring the two together, for instance a
        // "position" beside a piece whose object has a rect.
        CheckPlacement(def, at);
        return def;
    }

    const json& LoadPiece(const std::string& key, const fs::path& file, const std::string& display) {
        auto it = pieces_.find(key);
        if (it == pieces_.end()) it = pieces_.emplace(key, LoadJsonFile(file, display)).first;
        return it->second;
    }

    static void CheckPlacement(const ObjectDef& def, const Where& at) {
        if (def.rect && def.position)
            at.Fail("\"position\" and \"rect\" together: an object with a rect is placed by rect.position "
                    "(and rect.z for depth)");
    }

    // --- components ---

    ComponentDef ParseComponent(const json& j, const std::string& file, const Where& objectAt, size_t index) {
        // Components are labelled by their number, counted from 1, until the kind is known to
        // exist.
        const Where unnamed = objectAt.Then("component #" + std::to_string(index + 1));
        if (!j.is_object()) unnamed.Fail("expected an object with \"kind\", got " + DescribeJson(j));
        auto k = j.find("kind");
        if (k == j.end()) unnamed.Fail("missing \"kind\"");
        if (!k->is_string()) unnamed.Fail("\"kind\" must be the component kind's name, got " + DescribeJson(*k));
        const std::string kindName = k->get<std::string>();
        ComponentDef def;
        def.file = file;
        // Only kinds registered by now are found, so registration has to come before parsing.
        def.kind = Registry::Global().Find(kindName);
        if (!def.kind) {
            // The lookup is exact; this second search ignores case, so "image" for a kind called
            // "Image" fails with "(did you mean Image?)".
            std::string hint;
            for (const ComponentKindBase* other : Registry::Global().All())
                if (Lower(other->name()) == Lower(kindName)) hint = " (did you mean " + other->name() + "?)";
            unnamed.Fail("unknown component kind \"" + kindName + "\"" + hint);
        }
        const Where at = objectAt.Then("component " + kindName);
        // The json type keeps the keys of an object sorted, so the fields are stored by name and
        // not as written. SetFields sets them in the same order.
        for (auto it = j.begin(); it != j.end(); ++it) {
            // "kind" and "enabled" are taken by the format before FindField is asked, so a
            // component field with either name could not be set from a file.
            if (it.key() == "kind") continue;
            if (it.key() == "enabled") {
                def.enabled = Bool(it.value(), at.Then("key \"enabled\""));
                continue;
            }
            const FieldInfo* field = def.kind->FindField(it.key());
            if (!field) {
                std::vector<std::string> names;
                for (const auto& f : def.kind->fields()) names.push_back(f.name);
                at.Fail("unknown field \"" + it.key() + "\" (fields of " + kindName + ": " + JoinNames(names) + ")");
            }
            def.fields.push_back({field, it.value()});
        }
        return def;
    }

    // --- values of the object keys ---

    static std::string Text(const json& v, const Where& at) {
        if (!v.is_string()) at.Fail("expected text, got " + DescribeJson(v));
        return v.get<std::string>();
    }
    static bool Bool(const json& v, const Where& at) {
        if (!v.is_boolean()) at.Fail("expected true or false, got " + DescribeJson(v));
        return v.get<bool>();
    }
    static int Int(const json& v, const Where& at) {
        if (!v.is_number_integer()) at.Fail("expected an integer, got " + DescribeJson(v));
        // Needed because get<int>() converts without a check: 4294967296 would turn into 0.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT_MAX)
                                   : (v.get<int64_t>() > INT_MAX || v.get<int64_t>() < INT_MIN))
            at.Fail("integer " + v.dump() + " is out of range");
        return v.get<int>();
    }
    static float Number(const json& v, const Where& at) {
        if (!v.is_number()) at.Fail("expected a number, got " + DescribeJson(v));
        return v.get<float>();
    }
    static Vec2 Vec2Of(const json& v, const Where& at) {
        // The order of the tests matters: the elements are looked at only once the value is known
        // to be a list of the right length.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            at.Fail("expected [x, y] (two numbers), got " + DescribeJson(v));
        return {v[0].get<float>(), v[1].get<float>()};
    }
    static Vec3 Vec3Of(const json& v, const Where& at) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            at.Fail("expected [x, y, z] (three numbers), got " + DescribeJson(v));
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    // Applies the keys of `j` over `rect`; position/size and the offsets
    // replace each other.
    static RectDef MergeRect(RectDef rect, const json& j, const Where& at) {
        if (!j.is_object()) at.Fail("expected an object, got " + DescribeJson(j));
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!Contains(kRectKeys, it.key()))
                at.Fail("unknown key \"" + it.key() + "\" (keys of a rect: " + JoinNames(kRectKeys) + ")");
        const bool placed = j.contains("position") || j.contains("size");
        const bool offsets = j.contains("offsetMin") || j.contains("offsetMax");
        // Both forms in the same object would contradict each other. A clash between `rect` and
        // `j` is no error: `j` wins, as the next two lines arrange.
        if (placed && offsets) at.Fail("give \"position\"/\"size\" or \"offsetMin\"/\"offsetMax\", not both");
        // The builder looks at the offsets first and ignores position and size when one is set, so
        // offsets left over from the piece would cancel the override. Giving just "size" over a
        // piece with both offsets drops both of them.
        if (placed) rect.offsetMin = rect.offsetMax = std::nullopt;
        if (offsets) rect.position = rect.size = std::nullopt;
        // Writes only when the key is present, so values that came with `rect` survive.
        auto vec = [&](const char* key, std::optional<Vec2>& out) {
            if (auto it = j.find(key); it != j.end()) out = Vec2Of(*it, at.Then(std::string("key \"") + key + "\""));
        };
        vec("anchorMin", rect.anchorMin);
        vec("anchorMax", rect.anchorMax);
        vec("pivot", rect.pivot);
        vec("position", rect.position);
        vec("size", rect.size);
        vec("offsetMin", rect.offsetMin);
        vec("offsetMax", rect.offsetMax);
        if (auto it = j.find("z"); it != j.end()) rect.z = Number(*it, at.Then("key \"z\""));
        return rect;
    }

    static constexpr int kMaxDepth = 200;

    std::string sceneName_;
    // The directory that includes at all levels are resolved against.
    fs::path scenesDir_;
    int depth_ = 0;
    Assets& assets_;
    std::string scope_;  // "template \"Fruit\", " while a template is parsed
    // What has been gathered so far from the scene and its pieces; Parse turns these into the
    // finished templates and controllers.
    std::map<std::string, Source, std::less<>> templateSources_;
    std::map<std::string, Source, std::less<>> controllerSources_;
    std::map<std::string, json> pieces_;  // by canonical path: a piece is read once
    // The pieces now being parsed, outermost first: keys here for comparing, the matching readable
    // paths in includeDisplay_ for messages. The two are pushed and popped together.
    std::vector<std::string> includeStack_;
    std::vector<std::string> includeDisplay_;
};

// ---------------------------------------------------------------- entry points

std::shared_ptr<const SceneResources> ParseSceneFile(std::string_view sceneName, const fs::path& file,
                                                     Assets& assets) {
    const std::string display = file.string();
    const json doc = LoadJsonFile(file, display);
    // The scene's own directory becomes the base for its includes.
    return SceneParser(sceneName, file.parent_path(), assets).Parse(doc, display);
}

std::shared_ptr<const SceneResources> ParseSceneText(std::string_view sceneName, std::string_view jsonText,
                                                     const fs::path& baseDir, Assets& assets) {
    const std::string display = "scene \"" + std::string(sceneName) + "\" (text)";
    const json doc = ParseJsonText(jsonText, display);
    return SceneParser(sceneName, baseDir, assets).Parse(doc, display);
}

// ---------------------------------------------------------------- SceneResources

const ObjectTemplate* SceneResources::FindTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    // Null tells the caller that the name is unknown; ValueReader::Known then makes a message from
    // it that lists TemplateNames(). The template stays owned by the resources.
    return it == templates_.end() ? nullptr : it->second.get();
}

const AnimatorController* SceneResources::FindController(std::string_view name) const {
    auto it = controllers_.find(name);
    // Works as FindTemplate does: null for an unknown name, and no transfer of ownership.
    return it == controllers_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SceneResources::TemplateNames() const {
    std::vector<std::string> out;
    for (auto& [name, _] : templates_) out.push_back(name);
    return out;
}

std::vector<std::string> SceneResources::ControllerNames() const {
    std::vector<std::string> out;
    for (auto& [name, _] : controllers_) out.push_back(name);
    return out;
}

}  // namespace garden
