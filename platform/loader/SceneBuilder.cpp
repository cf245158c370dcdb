// SceneResources to objects: every object of a tree is created first, then the
// component fields are set, so references may point forward in the file.
//
//   - FieldSite / ValueReader   the FieldReader over JSON values
//   - SceneBuilder              trees, paths, BuildScene and BuildTemplate
#include <algorithm>
#include <climits>

#include "platform/loader/LoaderSupport.h"
#include "platform/loader/SceneLoader.h"
#include "platform/loader/SceneResources.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace garden {

using nlohmann::json;

// Turns parsed object definitions into live GameObject trees in two passes. Create makes the
// objects and their components and queues each component with its definition; SetFields then walks
// that queue and hands each written value to its field's read function through a ValueReader. The
// reader checks the JSON type, descends into lists and records with nested readers, and asks the
// builder's Resolve for object paths, so the roots must be in roots_ before SetFields runs. A bad
// value ends in Fail, which throws LoadError with the file, object, component and field.
class SceneBuilder;

// The component whose field is being set; shared by the readers of its values.
struct FieldSite {
    // These are plain references to things SetFields holds for one component at a time, so a
    // reader must not be kept after the field read it was made for.
    const SceneBuilder& builder;
    const ComponentDef& def;
    GameObject& object;       // carries the component; "." in relative paths
    const std::string& path;  // of `object`, for messages
};

// A builder serves one build: pending_ and roots_ only grow, and a second SetFields would set the
// same fields again. Both static entry points therefore make a fresh builder on each call.
class SceneBuilder {
public:
    // An empty scope means a scene is being built; Resolve also tests this to choose its message
    // for an unknown root.
    SceneBuilder(const SceneResources& res, std::string scope) : res_(res), scope_(std::move(scope)) {}

    static void Build(const std::shared_ptr<const SceneResources>& resources, Scene& scene) {
        const SceneResources& res = *resources;
        // The trial copies are thrown away at once; only their failures matter. The flag is set
        // after the whole loop, so when a template throws, the next build checks them all again.
        if (!res.templatesChecked_) {
            for (auto& [_, tmpl] : res.templates_) BuildTemplateTree(*tmpl);
            res.templatesChecked_ = true;
        }
        SceneBuilder b(res, "");
        std::vector<std::unique_ptr<GameObject>> built;
        for (const ObjectDef& def : res.roots()) {
            // A root's path is just its name; Create extends it with "/" and the child name on the
            // way down.
            built.push_back(b.Create(def, def.name));
            b.roots_.push_back(built.back().get());
        }
        // Must come after the loop, since absolute paths are looked up in roots_: a reference from
        // the first root to the last would otherwise be reported as an unknown root.
        b.SetFields();
        // Nothing reaches the scene until every field is set.
        for (auto& root : built) scene.AdoptRoot(std::move(root));
        scene.KeepResources(resources);
    }

    // Only the template's own root is in roots_, so a path inside a template cannot reach objects
    // of the scene. The caller owns the returned tree; if a field fails, the partly filled tree is
    // destroyed as the exception leaves.
    static std::unique_ptr<GameObject> BuildTemplateTree(const ObjectTemplate& tmpl) {
        SceneBuilder b(tmpl.owner(), "template \"" + tmpl.name() + "\", ");
        auto root = b.Create(tmpl.root(), tmpl.root().name);
        b.roots_.push_back(root.get());
        b.SetFields();
        return root;
    }

    const SceneResources& resources() const { return res_; }

    // "Scenes/Map.json: object \"Canvas/Sky\", component Image, field \"sprite\"".
    std::string Where(const FieldSite& site, const std::string& field) const {
        // The file is taken from the component's definition, not from the resources, so a
        // component that came from an included piece is reported under that piece.
        return site.def.file + ": " + scope_ + "object \"" + site.path + "\", component " + site.def.kind->name() +
               ", field \"" + field + "\"";
    }
    [[noreturn]] void Fail(const FieldSite& site, const std::string& field, const std::string& message) const {
        throw LoadError(Where(site, field) + ": " + message);
    }

    // The object a path names, or nullptr with the reason in `why`. Relative
    // paths ("." / ".." first) start at `from`; others at a root object.
    GameObject* Resolve(std::string_view path, GameObject& from, std::string& why) const {
        // On failure `why` is filled in for the caller to wrap in its own message.
        if (path.empty()) {
            why = "the path is empty";
            return nullptr;
        }
        std::vector<std::string_view> parts;
        // Splits at each slash: "Canvas/Sky" gives "Canvas" and "Sky". A trailing slash, as in
        // "Canvas/", leaves one empty last part, which the next loop refuses. The parts are views
        // into `path` and copy nothing.
        for (size_t start = 0;;) {
            const size_t slash = path.find('/', start);
            parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        for (auto p : parts)
            if (p.empty()) {
                why = "the path has an empty name (a doubled or trailing \"/\")";
                return nullptr;
            }
        if (parts[0] == "." || parts[0] == "..") return Walk(&from, parts, 0, why);

        bool anyRoot = false;
        std::string firstWhy;
        // Root names may repeat, so each root with the right name is tried until one holds the
        // rest of the path. With two roots "Canvas" of which only the second has a child "Sky",
        // "Canvas/Sky" finds the second. If all fail, the reason from the first one is reported.
        for (GameObject* root : roots_) {
            if (root->name() != parts[0]) continue;
            anyRoot = true;
            std::string w;
            if (GameObject* found = Walk(root, parts, 1, w)) return found;
            if (firstWhy.empty()) firstWhy = w;
        }
        if (!anyRoot) {
            why = scope_.empty() ? "there is no root object \"" + std::string(parts[0]) + "\""
                                 : "paths in a template start at its root object \"" + roots_.front()->name() +
                                       "\" (or with \".\"), not \"" + std::string(parts[0]) + "\"";
            return nullptr;
        }
        why = firstWhy;
        return nullptr;
    }

private:
    // The pointers stay good until SetFields because objects live on the heap and only their
    // unique_ptrs move. The path is a copy, since Create receives child paths as temporaries.
    struct Pending {
        const ComponentDef* def;
        Component* component;
        GameObject* object;
        std::string path;
    };

    // Steps from `o` along parts[from..]; nullptr for `o` is the level above
    // the root objects, so "../Other" from a root names another root.
    GameObject* Walk(GameObject* o, const std::vector<std::string_view>& parts, size_t from, std::string& why) const {
        // From "Canvas/Sky", "../Ground" first steps up to Canvas and then looks for its child
        // Ground. A "." or ".." is accepted at any position, not only at the start.
        for (size_t i = from; i < parts.size(); ++i) {
            if (parts[i] == ".") continue;
            if (parts[i] == "..") {
                if (!o) {
                    why = "the path goes above the root objects";
                    return nullptr;
                }
                // A root has no parent, so this sets `o` to null, the level above the roots; one
                // more ".." from there is refused.
                o = o->parent();
                continue;
            }
            GameObject* next = nullptr;
            if (o) {
                next = o->FindChild(parts[i]);
            } else {
                // With repeated root names the first one is taken here and the others are not
                // tried, unlike in Resolve.
                for (GameObject* r : roots_)
                    if (r->name() == parts[i]) {
                        next = r;
                        break;
                    }
            }
            if (!next) {
                why = o ? "there is no object \"" + std::string(parts[i]) + "\" under \"" + o->Path() + "\""
                        : "there is no root object \"" + std::string(parts[i]) + "\"";
                return nullptr;
            }
            o = next;
        }
        // For example ".." from a root object: each step succeeded, yet there is no object to
        // return.
        if (!o) why = "the path ends above the root objects";
        return o;
    }

    // Builds one object and, by recursion, everything under it. An object's components are queued
    // before those of its children, so fields are later set parent first, in file order. `path` is
    // used for messages only.
    std::unique_ptr<GameObject> Create(const ObjectDef& def, const std::string& path) {
        auto obj = std::make_unique<GameObject>(def.name);
        obj->SetTag(def.tag);
        obj->SetLayer(def.layer);
        obj->InitActive(def.active);
        if (def.rect) {
            // Depth first, while there is no rectangle to reinterpret x and y.
            obj->SetLocalPosition({0, 0, def.rect->z.value_or(0)});
            const RectDef& rs = *def.rect;
            RectLayout& r = obj->rect();
            if (rs.anchorMin) r.anchorMin = *rs.anchorMin;
            if (rs.anchorMax) r.anchorMax = *rs.anchorMax;
            if (rs.pivot) r.pivot = *rs.pivot;
            // One offset is enough to choose this branch, and position and size are then ignored.
            // The offset that is absent keeps the value the rectangle has at this point, after the
            // anchors and pivot were applied.
            if (rs.offsetMin || rs.offsetMax) {
                r.SetOffsets(rs.offsetMin.value_or(r.offsetMin()), rs.offsetMax.value_or(r.offsetMax()));
            } else {
                if (rs.position) r.anchoredPosition = *rs.position;
                if (rs.size) r.sizeDelta = *rs.size;
            }
        } else if (def.position) {
            // Reached only without a rectangle; when `rect` is present, `def.position` is not read
            // and depth comes from its `z`.
            obj->SetLocalPosition(*def.position);
        }
        if (def.scale) obj->SetLocalScale(*def.scale);
        if (def.rotation) obj->SetLocalRotation(*def.rotation);
        for (const ComponentDef& cs : def.components) {
            Component& c = obj->AddComponent(*cs.kind);
            c.InitEnabled(cs.enabled);
            pending_.push_back({&cs, &c, obj.get(), path});
        }
        for (const ObjectDef& child : def.children) obj->InitAppendChild(Create(child, path + "/" + child.name));
        return obj;
    }

    // Defined below ValueReader because it needs that class to be complete.
    void SetFields();

    const SceneResources& res_;
    std::string scope_;  // "template \"Fruit\", " while a template is built
    // Not owning: the trees belong to the unique_ptrs in Build or BuildTemplateTree.
    std::vector<GameObject*> roots_;
    std::vector<Pending> pending_;
};

// ---------------------------------------------------------------- ValueReader

class ValueReader final : public FieldReader, public ValueShape {
public:
    // One reader stands for one JSON value and refers to it without copying, so the value must
    // outlive the reader. Nested values get readers of their own, with the same site and a longer
    // field name.
    ValueReader(const FieldSite& site, const json& v, std::string field, std::string expected)
        : site_(site), v_(v), field_(std::move(field)), expected_(std::move(expected)) {}

    bool IsString() const override { return v_.is_string(); }

    int ReadInt() override {
        // Goes by how the number was written: 3 passes, 3.0 is refused.
        if (!v_.is_number_integer()) Expected("an integer");
        // Signed and unsigned values are compared in their own type. Read as int64_t,
        // 18446744073709551615 would turn into -1 and pass the range check.
        if (v_.is_number_unsigned() ? v_.get<uint64_t>() > uint64_t(INT_MAX)
                                    : (v_.get<int64_t>() > INT_MAX || v_.get<int64_t>() < INT_MIN))
            Fail("integer " + v_.dump() + " is out of range");
        return v_.get<int>();
    }
    float ReadFloat() override {
        // Whole numbers are accepted too, so 2 reads as 2.0.
        if (!v_.is_number()) Expected("a number");
        return v_.get<float>();
    }
    bool ReadBool() override {
        if (!v_.is_boolean()) Expected("true or false");
        return v_.get<bool>();
    }
    std::string ReadString() override {
        if (!v_.is_string()) Expected("text");
        return v_.get<std::string>();
    }
    // Returns the position of the text in `names`; the match is exact, including case. A number is
    // refused even if it would be a valid position.
    int ReadEnum(std::span<const std::string_view> names, std::string_view /*enumName*/) override {
        std::string list;
        for (auto n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        if (!v_.is_string()) Fail("expected one of " + list + " (by name), got " + DescribeJson(v_));
        const std::string s = v_.get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) return int(i);
        Fail("expected one of " + list + ", got \"" + s + "\"");
    }
    size_t ArraySize() override {
        if (!v_.is_array()) Expected(expected_.empty() ? "a list" : expected_ + " (a list)");
        return v_.size();
    }
    void ReadElement(size_t index, const std::function<void(FieldReader&)>& read) override {
        if (!v_.is_array() || index >= v_.size()) Fail("list element " + std::to_string(index) + " is missing");
        std::string element;
        // Derives the element's type name for messages: "list of integer" gives "integer", as the
        // prefix is 8 characters long. Any other type name leaves it empty, and ArraySize then
        // falls back to "a list".
        if (expected_.rfind("list of ", 0) == 0) element = expected_.substr(8);
        ValueReader sub(site_, v_[index], field_ + "[" + std::to_string(index) + "]", element);
        read(sub);
    }
    void ReadRecord(void* record, const FieldTableBase& table) override {
        if (!v_.is_object()) Expected(table.name() + " (an object)");
        // Goes through the members written in the JSON, not those of the table, so an absent
        // member leaves that part of `record` as it was. An unknown one is an error, which catches
        // misspelt names.
        for (auto it = v_.begin(); it != v_.end(); ++it) {
            const FieldInfo* f = table.FindField(it.key());
            if (!f) {
                std::vector<std::string> names;
                for (const auto& m : table.fields()) names.push_back(m.name);
                Fail("unknown member \"" + it.key() + "\" of " + table.name() + " (members: " + JoinNames(names) + ")");
            }
            ValueReader sub(site_, it.value(), field_ + "." + it.key(), f->typeName);
            f->read(record, sub);
        }
    }
    GameObject* ReadObject() override {
        return ReadNamed("an object path", [&](const std::string& path) { return ObjectAt(path); });
    }
    Component* ReadComponent(const ComponentKindBase& kind) override {
        return ReadNamed("the path of an object with " + kind.name(), [&](const std::string& path) -> Component* {
            GameObject* o = ObjectAt(path);
            // If several components match, the first in the object's order is used.
            for (auto& c : o->components())
                if (kind.IsKindOf(*c)) return c.get();
            Fail("object \"" + o->Path() + "\" has no component " + kind.name());
        });
    }
    const Sprite* ReadSprite() override { return ReadAsset<Sprite>(); }
    const AudioClip* ReadAudioClip() override { return ReadAsset<AudioClip>(); }
    const ObjectTemplate* ReadTemplate() override {
        // These are the resources the tree is built from; for a template that is its owner, so a
        // template can name other templates and controllers of the same scene.
        const SceneResources& res = site_.builder.resources();
        return ReadNamed("a template name", [&](const std::string& name) {
            return Known(res.FindTemplate(name), "template", name, "templates", [&] { return res.TemplateNames(); });
        });
    }
    const AnimatorController* ReadController() override {
        const SceneResources& res = site_.builder.resources();
        return ReadNamed("an animator controller name", [&](const std::string& name) {
            return Known(res.FindController(name), "animator controller", name, "controllers",
                         [&] { return res.ControllerNames(); });
        });
    }
    Binding ReadBinding() override;

    // Does not return, so a method may end with it without giving a value, and the code after a
    // failed type check is not reached.
    [[noreturn]] void Fail(const std::string& message) override { site_.builder.Fail(site_, field_, message); }

private:
    [[noreturn]] void Expected(const std::string& what) { Fail("expected " + what + ", got " + DescribeJson(v_)); }

    // The one reader of a reference by name: null is none, text is the name
    // `resolve` turns into its target (failing with the reason when it cannot),
    // anything else is refused as not `expected` ("a picture id").
    template <class Resolve>
    auto ReadNamed(const std::string& expected, Resolve resolve) -> decltype(resolve(std::string())) {
        // `resolve` must return a pointer type for this to compile. Only null means none: an empty
        // text still goes to `resolve`, and as an object path it is refused.
        if (v_.is_null()) return nullptr;
        if (!v_.is_string()) Expected(expected + " (text) or null");
        return resolve(v_.get<std::string>());
    }

    // `found`, or a failure naming the unknown `name` and the names `known`
    // lists (asked only on failure).
    template <class T, class Names>
    T* Known(T* found, std::string_view noun, const std::string& name, std::string_view plural, Names known) {
        if (!found)
            Fail("unknown " + std::string(noun) + " \"" + name + "\" (" + std::string(plural) + ": " +
                 JoinNames(known()) + ")");
        return found;
    }

    // An asset (picture, sound) by id; an unknown id is a placeholder when
    // the assets degrade unknown ids, else a failure.
    template <class T>
    const T* ReadAsset() {
        const std::string noun(AssetNoun(T::kind));
        return ReadNamed("a " + noun + " id", [&](const std::string& id) {
            Assets& assets = site_.builder.resources().assets();
            const T* found = assets.FindForContent<T>(id, site_.builder.Where(site_, field_));
            if (!found) Fail("unknown " + noun + " \"" + id + "\"" + assets.DidYouMean(T::kind, id));
            return found;
        });
    }

    // Does not return null, so callers use the result unchecked. Relative paths start at the
    // object that carries the component being set.
    GameObject* ObjectAt(const std::string& path) {
        std::string why;
        GameObject* o = site_.builder.Resolve(path, site_.object, why);
        if (!o) Fail("reference \"" + path + "\": " + why);
        return o;
    }

    const FieldSite& site_;
    const json& v_;
    std::string field_;     // "items[2].name"
    std::string expected_;  // the field's type name, for messages; may be empty
};

// Reads the description of a method call: which object, which component kind, which method and
// with what argument. Everything is checked here, so a bad binding fails the build and not the
// later call. Null is refused, unlike for the references read by name.
Binding ValueReader::ReadBinding() {
    if (!v_.is_object()) Expected("a binding { \"component\": ..., \"method\": ... }");
    // Without this check a misspelt "arg" would pass as a call with no argument.
    for (auto it = v_.begin(); it != v_.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
            Fail("unknown key \"" + it.key() + "\" in a binding (keys: target, component, method, arg)");
    Binding b;

    // With no "target" the binding calls a component on the object that carries this field.
    std::string targetPath = ".";
    if (auto t = v_.find("target"); t != v_.end()) {
        if (!t->is_string()) Fail("binding \"target\" must be an object path, got " + DescribeJson(*t));
        targetPath = t->get<std::string>();
    }
    GameObject* target = ObjectAt(targetPath);

    auto k = v_.find("component");
    if (k == v_.end() || !k->is_string()) Fail("a binding needs \"component\": the kind whose method is called");
    b.kind = Registry::Global().Find(k->get<std::string>());
    if (!b.kind) Fail("binding: unknown component kind \"" + k->get<std::string>() + "\"");

    auto m = v_.find("method");
    if (m == v_.end() || !m->is_string()) Fail("a binding needs \"method\": the name of the method to call");
    const std::string method = m->get<std::string>();
    // Collects the argument type of each overload of the method. An empty list means the name is
    // unknown; otherwise it serves the message when no overload fits.
    std::vector<std::string> overloads;
    for (const auto& mi : b.kind->methods())
        if (mi.name == method) overloads.push_back(std::string(ArgTypeName(mi.arg)));
    if (overloads.empty()) {
        // An overloaded method occurs several times in methods(), so repeats are dropped from the
        // list.
        std::vector<std::string> names;
        for (const auto& mi : b.kind->methods())
            if (std::find(names.begin(), names.end(), mi.name) == names.end()) names.push_back(mi.name);
        Fail("binding: " + b.kind->name() + " has no method \"" + method + "\" (methods: " + JoinNames(names) + ")");
    }

    // The argument's JSON type picks the overload; a whole number also fits a
    // number argument and text also names an object.
    const json* arg = nullptr;
    // A null "arg" counts as none given.
    if (auto a = v_.find("arg"); a != v_.end() && !a->is_null()) arg = &*a;
    // Keeps the first overload found in b.method and returns null if there is none, so each branch
    // below asks in order of preference.
    auto pick = [&](ArgType t) { return b.method ? b.method : (b.method = b.kind->FindMethod(method, t)); };
    if (!arg) {
        pick(ArgType::None);
    } else if (arg->is_boolean()) {
        if (pick(ArgType::Bool)) b.arg = arg->get<bool>();
    } else if (arg->is_number_integer()) {
        // For 3, an Int overload wins; if there is only a Float one, the argument becomes 3.0.
        if (pick(ArgType::Int)) {
            // Goes through ReadInt for its range check: with an Int overload, 3000000000 is an
            // error even when a Float overload exists.
            ValueReader sub(site_, *arg, field_ + ".arg", "integer");
            b.arg = sub.ReadInt();
        } else if (pick(ArgType::Float)) {
            b.arg = arg->get<float>();
        }
    } else if (arg->is_number()) {
        // A number written with a fraction does not fall back to Int: 2.0 for a method with only
        // an Int overload ends in the failure below.
        if (pick(ArgType::Float)) b.arg = arg->get<float>();
    } else if (arg->is_string()) {
        // A Text overload wins even if the text is also a valid path; the path is resolved only
        // when there is none.
        if (pick(ArgType::Text)) {
            b.arg = arg->get<std::string>();
        } else if (pick(ArgType::Object)) {
            b.arg = ObjectAt(arg->get<std::string>())->ref();
        }
    } else {
        Fail("binding \"arg\" must be true/false, a number, text or an object path, got " + DescribeJson(*arg));
    }
    if (!b.method)
        Fail("binding: " + b.kind->name() + "." + method + " takes " + JoinNames(overloads) + ", not " +
             (arg ? DescribeJson(*arg) : std::string("no argument")));

    // The binding stores the object and the kind, not the component itself, so this makes sure
    // that the pair fits at build time.
    if (!target->GetComponent(*b.kind))
        Fail("binding: object \"" + target->Path() + "\" has no component " + b.kind->name() + " to call \"" +
             method + "\" on");
    b.target = target->ref();
    return b;
}

// Works through the queue in the order Create filled it. A reference read here may lead to a
// component whose own fields are not set yet, so a read function can rely on its target existing
// but not on its contents.
void SceneBuilder::SetFields() {
    for (const Pending& p : pending_) {
        const FieldSite site{*this, *p.def, *p.object, p.path};
        for (const FieldDef& f : p.def->fields) {
            ValueReader reader(site, f.value, f.field->name, f.field->typeName);
            // The address passed is that of the Component base, so the read function has to cast
            // back to Component before going to the concrete type.
            f.field->read(static_cast<void*>(p.component), reader);
        }
    }
}

// ---------------------------------------------------------------- entry points

void BuildScene(const std::shared_ptr<const SceneResources>& resources, Scene& scene) {
    SceneBuilder::Build(resources, scene);
}

// The scene takes no part, because a template's references are resolved within its own tree and
// its owner's resources.
std::unique_ptr<GameObject> BuildTemplate(const ObjectTemplate& tmpl, Scene& /*scene*/) {
    return SceneBuilder::BuildTemplateTree(tmpl);
}

}  // namespace garden
