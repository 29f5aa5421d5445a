// Template parsing: nodes, rects, built-in components, prefab references and deferred node links.
#include "engine/template/TemplateLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

// ---------------------------------------------------------------- context

namespace {
// A layout number must be a finite float: 1e39 or 1e400 would overflow every later conversion.
bool IsFloat(const json& v) {
    // Non-numbers are rejected here too, so a false result can mean either a wrong type or a bad
    // range. Callers that want separate messages test the type first.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The comparison is done in double, before any narrowing: 1e39 is a finite double but lies
    // above the float maximum of about 3.4e38.
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}
}  // namespace

// The context keeps a reference to the JSON, so that JSON must outlive it. _links starts as null
// and is set by Build for component entries, which makes Link usable only there.
TemplateContext::TemplateContext(const json& j, std::string file, std::string nodePath, Node* node)
    : _json(j), _file(std::move(file)), _nodePath(std::move(nodePath)), _node(node) {}

// Produces text such as "ui/menu.json: node /Root/Title: field 'color': ...". It always throws,
// which is why readers that end in a Fail call need no return after it.
void TemplateContext::Fail(std::string_view field, std::string_view message) const {
    throw TemplateError(_file + ": node " + _nodePath + ": field '" + std::string(field) +
                        "': " + std::string(message));
}

// The getters index the const JSON with [] only after this returns true, since [] on a const
// object with a missing key is undefined behaviour. A key holding null counts as present, so it
// fails the getter's type check instead of giving the default.
bool TemplateContext::Has(const char* key) const {
    return _json.is_object() && _json.contains(key);
}

float TemplateContext::GetFloat(const char* key, float def) const {
    if (!Has(key)) return def;
    const json& v = _json[key];
    if (!v.is_number()) Fail(key, "expected a number");
    if (!IsFloat(v)) Fail(key, "number out of range");
    return static_cast<float>(v.get<double>());
}

int TemplateContext::GetInt(const char* key, int def) const {
    if (!Has(key)) return def;
    const json& v = _json[key];
    // A number written as 1.0 is stored as floating point and is rejected here, even though its
    // value is whole.
    if (!v.is_number_integer()) Fail(key, "expected an integer");
    // The range test must follow the stored signedness. Read as int64_t, the unsigned value
    // 18446744073709551615 would become -1 and pass. Read as uint64_t it is compared correctly,
    // and so is 3000000000, which is above the int maximum.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                               : v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                     v.get<int64_t>() > std::numeric_limits<int>::max())
        Fail(key, "integer out of range");
    return v.get<int>();
}

bool TemplateContext::GetBool(const char* key, bool def) const {
    if (!Has(key)) return def;
    const json& v = _json[key];
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
}

std::string TemplateContext::GetString(const char* key, const std::string& def) const {
    if (!Has(key)) return def;
    const json& v = _json[key];
    if (!v.is_string()) Fail(key, "expected a string");
    return v.get<std::string>();
}

// Accepts a hex string or an array of three or four channels. Other JSON types, and arrays of
// another length, fall through to the final Fail.
Color TemplateContext::GetColor(const char* key, Color def) const {
    if (!Has(key)) return def;
    const json& v = _json[key];
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        bool ok = s.size() == 7 || s.size() == 9;
        ok = ok && s[0] == '#';
        // Every character after '#' is checked before std::stoul, which would otherwise accept a
        // sign, leading spaces or "0x" and stop quietly at the first bad character. The cast to
        // unsigned char is needed because isxdigit is undefined for negative values.
        for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (!ok) Fail(key, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        uint32_t hex = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
        // The flag says whether the string carried alpha digits: "#FF8000" passes 0xFF8000 with
        // false, "#FF800080" passes 0xFF800080 with true.
        return Color::FromHex(hex, s.size() == 9);
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // The fourth entry stays 1 when only three channels are given, so such a colour is opaque.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!IsFloat(v[i])) Fail(key, "colour channels must be numbers 0..1");
            // Out-of-range channels are clamped, not rejected: [2, 0.5, -1] gives (1, 0.5, 0, 1).
            c[i] = std::clamp(static_cast<float>(v[i].get<double>()), 0.0f, 1.0f);
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    Fail(key, "expected a colour");
}

// A single number fills both axes, so "scale": 2 reads as {2, 2}. Otherwise exactly two numbers
// are required.
Vec2 TemplateContext::GetVec2(const char* key, Vec2 def) const {
    if (!Has(key)) return def;
    const json& v = _json[key];
    if (v.is_number() && !IsFloat(v)) Fail(key, "number out of range");
    if (v.is_number()) return {v.get<float>(), v.get<float>()};
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(key, "expected [x, y]");
    if (!IsFloat(v[0]) || !IsFloat(v[1])) Fail(key, "number out of range");
    return {v[0].get<float>(), v[1].get<float>()};
}

// Nothing is looked up here, because the target may be a later sibling that is not built yet. The
// type of the field is checked at once, while the lookup is queued in the builder's links and run
// by BuildRoot.
void TemplateContext::Link(const char* key, std::function<void(Node*)> set) {
    if (!Has(key)) return;
    std::string path = GetString(key);
    Node* from = _node;
    std::string where = _file + ": node " + _nodePath + ": field '" + key + "'";
    // The closure outlives this context, so it holds copies of the strings and the raw node
    // pointer instead of `this`. The node stays at its address because only its unique_ptr moves
    // as the tree is assembled. The Node* argument is unused; BuildRoot passes null.
    _links->emplace_back(where, [from, path, set = std::move(set), where](Node*) {
        Node* target = from->Find(path);
        if (!target) throw TemplateError(where + ": no node at \"" + path + "\"");
        set(target);
    });
}

// ---------------------------------------------------------------- registry

namespace {
// The mutex guards the resolver, the factory map and the cache. It is not recursive, so user
// callbacks and factories must run with it released.
struct LoaderState {
    TemplateLoader::TextResolver textResolver;
    std::map<std::string, TemplateLoader::Factory> factories;
    std::map<std::string, std::shared_ptr<const Template>> cache;
    std::mutex mutex;
};

void RegisterBuiltins(LoaderState& s);

// Built on first use, with thread-safe initialization of the static. The object is not deleted, so
// it remains usable while other statics are destroyed. RegisterBuiltins takes the state as a
// parameter because calling State() from inside this initializer would re-enter it.
LoaderState& State() {
    static LoaderState* s = [] {
        auto* st = new LoaderState;
        RegisterBuiltins(*st);
        return st;
    }();
    return *s;
}

TextAnchor ParseAnchor(TemplateContext& ctx) {
    // The index in this table is cast straight to TextAnchor, so the order here must match the
    // enum: "LowerCenter" is index 7.
    static const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    std::string a = ctx.GetString("alignment", "UpperLeft");
    for (int i = 0; i < 9; ++i)
        if (a == kNames[i]) return static_cast<TextAnchor>(i);
    ctx.Fail("alignment", "unknown alignment \"" + a + "\"");
}

// Shared by Button and Toggle. The tints fall back to the values the component already has, so its
// own defaults apply when a field is absent.
void ReadSelectable(TemplateContext& ctx, Selectable& s) {
    s.interactable = ctx.GetBool("interactable", true);
    s.highlightedTint = ctx.GetColor("highlightedTint", s.highlightedTint);
    s.pressedTint = ctx.GetColor("pressedTint", s.pressedTint);
    s.disabledTint = ctx.GetColor("disabledTint", s.disabledTint);
    // The raw pointer is still valid when the link runs, since moving the unique_ptr that owns the
    // component does not move the component itself.
    Selectable* sp = &s;
    ctx.Link("target", [sp](Node* n) { sp->targetGraphic = n; });
}

// Turns one entry of "states" into an AnimState. A wrong type for "loop", "next" or a track's
// "path" makes json::value throw, and Build turns that into an error naming the component.
AnimState ReadState(TemplateContext& ctx, const std::string& name, const json& j) {
    std::string field = "states." + name;
    if (!j.is_object()) ctx.Fail(field, "expected an object");
    AnimState st;
    st.loop = j.value("loop", false);
    st.next = j.value("next", std::string{});
    float maxTime = 0;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) ctx.Fail(field + ".tracks", "expected an array");
        int ti = 0;
        for (const json& t : j["tracks"]) {
            std::string tf = field + ".tracks[" + std::to_string(ti++) + "]";
            if (!t.is_object() || !t.contains("property") || !t["property"].is_string())
                ctx.Fail(tf, "a track needs a \"property\"");
            std::string prop = t["property"].get<std::string>();
            std::string path = t.value("path", std::string{});
            // One track in the file can become two engine tracks: "pos" and "scale" are split into
            // an X and a Y property that share the same key times.
            std::vector<AnimProperty> props;
            if (prop == "pos")
                props = {AnimProperty::PosX, AnimProperty::PosY};
            else if (prop == "posX")
                props = {AnimProperty::PosX};
            else if (prop == "posY")
                props = {AnimProperty::PosY};
            else if (prop == "scale")
                props = {AnimProperty::ScaleX, AnimProperty::ScaleY};
            else if (prop == "scaleX")
                props = {AnimProperty::ScaleX};
            else if (prop == "scaleY")
                props = {AnimProperty::ScaleY};
            else if (prop == "alpha")
                props = {AnimProperty::Alpha};
            else if (prop == "rotation")
                props = {AnimProperty::Rotation};
            else
                ctx.Fail(tf + ".property", "unknown property \"" + prop + "\"");
            if (!t.contains("keys") || !t["keys"].is_array())
                ctx.Fail(tf + ".keys", "expected [[time, value...], ...]");
            std::vector<AnimTrack> tracks(props.size());
            for (size_t k = 0; k < props.size(); ++k) {
                tracks[k].path = path;
                tracks[k].property = props[k];
            }
            float last = -1;
            for (const json& key : t["keys"]) {
                bool ok = key.is_array() && key.size() >= 2;
                for (size_t i = 0; ok && i < key.size(); ++i) ok = IsFloat(key[i]);
                if (!ok) ctx.Fail(tf + ".keys", "each key is [time, value] or [time, x, y]");
                float time = key[0].get<float>();
                // Equal times are allowed, so [[0, 1], [1, 1], [1, 0]] is accepted; only a step
                // back in time fails.
                if (time < last) ctx.Fail(tf + ".keys", "key times must not decrease");
                last = time;
                maxTime = std::max(maxTime, time);
                for (size_t k = 0; k < props.size(); ++k) {
                    // Picks the value for property k, reusing the last one if the key is short.
                    // For "scale", [0.5, 10, 20] gives X 10 and Y 20, while [0.5, 2] gives 2 to
                    // both. For a single property, values after the first are ignored.
                    size_t idx = std::min(key.size() - 1, k + 1);
                    tracks[k].keys.push_back({time, key[idx].get<float>()});
                }
            }
            for (auto& tr : tracks) st.tracks.push_back(std::move(tr));
        }
    }
    // Without a usable "duration" the state lasts until the latest key of any track: tracks ending
    // at 0.3 and 0.5 give 0.5, and a state with no keys gives 0.
    st.duration = j.contains("duration") && IsFloat(j["duration"]) ? j["duration"].get<float>() : maxTime;
    return st;
}

// Runs once, while State() creates the registry, so a later RegisterComponent with one of these
// names replaces the built-in. A factory only creates and configures the component; Build attaches
// it to the node.
void RegisterBuiltins(LoaderState& s) {
    s.factories["Image"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Image>();
        c->SetColor(ctx.GetColor("color", Color{}));
        c->SetSprite(ctx.GetString("sprite"));
        c->SetRaycastTarget(ctx.GetBool("raycastTarget", true));
        float slice = ctx.GetFloat("slice", 0);
        if (!(slice >= 0 && slice <= 1000)) ctx.Fail("slice", "must be between 0 and 1000");
        c->SetSlice(slice);
        return c;
    };
    s.factories["Text"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Text>();
        // "textId" wins over "text" when both are present. The text is resolved during the build
        // and stored in the tree, so a cached template keeps that string. ResolveText takes the
        // loader mutex, so the factory must not be called with it held.
        if (ctx.Has("textId")) {
            c->textId = ctx.GetInt("textId", -1);
            c->SetText(TemplateLoader::ResolveText(c->textId));
        } else {
            c->SetText(ctx.GetString("text"));
        }
        c->SetFontSize(ctx.GetFloat("fontSize", 28));
        // Far above any screen text, far below what the text layout can hold.
        constexpr float kMaxFontSize = 1000;
        if (c->fontSize() <= 0) ctx.Fail("fontSize", "must be positive");
        if (c->fontSize() > kMaxFontSize) ctx.Fail("fontSize", "must not exceed 1000");
        c->SetColor(ctx.GetColor("color", Color(0, 0, 0, 1)));
        c->SetAlignment(ParseAnchor(ctx));
        c->SetWrap(ctx.GetBool("wrap", true));
        c->SetRichText(ctx.GetBool("richText", true));
        c->SetBestFit(ctx.GetBool("bestFit", false));
        c->SetMinSize(ctx.GetFloat("minSize", 10));
        if (c->minSize() <= 0) ctx.Fail("minSize", "must be positive");
        if (c->minSize() > kMaxFontSize) ctx.Fail("minSize", "must not exceed 1000");
        // The two sizes are compared only when best fit is on. With "bestFit": true and
        // "fontSize": 8, leaving out "minSize" fails, because its default of 10 is larger.
        if (c->bestFit() && c->minSize() > c->fontSize()) ctx.Fail("minSize", "must not exceed fontSize");
        c->SetFont(ctx.GetString("font"));
        c->SetRaycastTarget(ctx.GetBool("raycastTarget", true));
        return c;
    };
    s.factories["Button"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Button>();
        ReadSelectable(ctx, *c);
        c->sound = ctx.GetString("sound");
        return c;
    };
    s.factories["Toggle"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Toggle>();
        ReadSelectable(ctx, *c);
        c->SetIsOn(ctx.GetBool("isOn", false), false);
        Toggle* t = c.get();
        ctx.Link("graphic", [t](Node* n) { t->graphic = n; });
        return c;
    };
    s.factories["CanvasGroup"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<CanvasGroup>();
        c->SetAlpha(ctx.GetFloat("alpha", 1));
        c->interactable = ctx.GetBool("interactable", true);
        c->blocksRaycasts = ctx.GetBool("blocksRaycasts", true);
        c->ignoreParentGroups = ctx.GetBool("ignoreParentGroups", false);
        return c;
    };
    s.factories["Canvas"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Canvas>();
        c->sortOrder = ctx.GetInt("sortOrder", 0);
        return c;
    };
    s.factories["RectMask"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<RectMask>();
        // A negative edge is treated as 0 instead of being reported.
        c->softEdge = std::max(0.0f, ctx.GetFloat("softEdge", 0));
        return c;
    };
    // This copies the factory, so it must come after the assignment above, and a later replacement
    // of "RectMask" leaves "Mask" unchanged.
    s.factories["Mask"] = s.factories["RectMask"];
    s.factories["ScrollRect"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<ScrollRect>();
        c->horizontal = ctx.GetBool("horizontal", false);
        c->vertical = ctx.GetBool("vertical", true);
        std::string mt = ctx.GetString("movementType", "Elastic");
        if (mt == "Elastic")
            c->movementType = MovementType::Elastic;
        else if (mt == "Clamped")
            c->movementType = MovementType::Clamped;
        else if (mt == "Unrestricted")
            c->movementType = MovementType::Unrestricted;
        else
            ctx.Fail("movementType", "expected Elastic, Clamped or Unrestricted");
        c->elasticity = ctx.GetFloat("elasticity", c->elasticity);
        c->inertia = ctx.GetBool("inertia", true);
        c->decelerationRate = ctx.GetFloat("decelerationRate", c->decelerationRate);
        c->scrollSensitivity = ctx.GetFloat("scrollSensitivity", c->scrollSensitivity);
        ScrollRect* sr = c.get();
        ctx.Link("content", [sr](Node* n) { sr->content = n; });
        ctx.Link("viewport", [sr](Node* n) { sr->viewport = n; });
        return c;
    };
    s.factories["Animator"] = [](TemplateContext& ctx) -> std::unique_ptr<Component> {
        auto c = std::make_unique<Animator>();
        c->defaultState = ctx.GetString("defaultState");
        c->speed = ctx.GetFloat("speed", 1);
        if (ctx.Has("states")) {
            // There is no typed getter for objects, so the raw settings are read directly and the
            // type is checked here.
            const json& st = ctx.settings()["states"];
            if (!st.is_object()) ctx.Fail("states", "expected an object of named states");
            for (auto it = st.begin(); it != st.end(); ++it)
                c->states[it.key()] = ReadState(ctx, it.key(), it.value());
        }
        // State names are checked only after the whole map is filled, so a state's "next" may name
        // one that appears later in the file. An empty name is accepted and not looked up.
        if (!c->defaultState.empty() && !c->states.count(c->defaultState))
            ctx.Fail("defaultState", "no state named \"" + c->defaultState + "\"");
        for (auto& [name, state] : c->states)
            if (!state.next.empty() && !c->states.count(state.next))
                ctx.Fail("states." + name + ".next", "no state named \"" + state.next + "\"");
        return c;
    };
}

}  // namespace

// ---------------------------------------------------------------- building

struct detail::TemplateBuilder {
    // Links queued by every node of the tree, including those from referenced templates. The first
    // member is the error location, which the closure also carries.
    std::vector<std::pair<std::string, std::function<void(Node*)>>> links;
    // Files being built at the moment, outermost first. Build searches it to stop a template from
    // including itself through a chain of references.
    std::vector<std::string> fileStack;

    static json ReadFile(const std::string& path) {
        std::error_code ec;
        // Checked before opening because on some platforms an ifstream can open a directory and
        // fail only when reading. The error_code overload reports failure by returning false
        // instead of throwing.
        if (!fs::is_regular_file(path, ec)) throw TemplateError(path + ": cannot open the template file");
        std::ifstream in(path, std::ios::binary);
        if (!in) throw TemplateError(path + ": cannot open the template file");
        try {
            return json::parse(in);
        } catch (const json::exception& e) {
            throw TemplateError(path + ": not valid JSON: " + e.what());
        } catch (const std::ios_base::failure& e) {
            throw TemplateError(path + ": cannot read the template file: " + e.what());
        }
    }

    static void ReadRect(const json& j, Node& n, const std::string& file, const std::string& path) {
        TemplateContext ctx(j, file, path, &n);
        static const char* kKeys[] = {"anchorMin", "anchorMax", "pivot",    "pos",
                                      "size",      "scale",     "rotation", "stretch"};
        if (!j.is_object()) ctx.Fail("rect", "expected an object");
        // Unknown keys are errors, so a misspelt field such as "pivott" is reported instead of
        // silently leaving the default.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find_if(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kKeys))
                ctx.Fail("rect." + it.key(), "unknown rect field");
        RectTransform& r = n.rect();
        // Must come first: the fields below then override what the stretch set. Each one defaults
        // to the current value of the rect, so on a referenced template only the fields given here
        // change and the rest keep the template's layout.
        if (ctx.GetBool("stretch", false)) r.Stretch();
        r.SetAnchorMin(ctx.GetVec2("anchorMin", r.anchorMin()));
        r.SetAnchorMax(ctx.GetVec2("anchorMax", r.anchorMax()));
        r.SetPivot(ctx.GetVec2("pivot", r.pivot()));
        r.SetAnchoredPosition(ctx.GetVec2("pos", r.anchoredPosition()));
        r.SetSizeDelta(ctx.GetVec2("size", r.sizeDelta()));
        r.SetLocalScale(ctx.GetVec2("scale", r.localScale()));
        r.SetRotation(ctx.GetFloat("rotation", r.rotation()));
    }

    // Builds one node and, by recursion, its subtree. With "template" it starts from the
    // referenced file's tree, otherwise from an empty node; the rect, active flag, components and
    // children of this entry are then applied on top.
    std::unique_ptr<Node> Build(const json& j, const std::string& file, const std::string& parentPath) {
        // The name is read defensively because this context must exist before the entry has been
        // validated. A missing or non-string name shows as "?" in the error path, and the node is
        // null because none has been created yet.
        TemplateContext top(
            j, file,
            parentPath + "/" +
                (j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                              : std::string("?")),
            nullptr);
        if (!j.is_object()) top.Fail("node", "expected an object");
        if (j.contains("name") && !j["name"].is_string()) top.Fail("name", "expected a string");
        std::string name = j.value("name", std::string{});
        std::string path = parentPath + "/" + (name.empty() ? "?" : name);
        std::unique_ptr<Node> node;
        if (j.contains("template")) {
            if (!j["template"].is_string()) top.Fail("template", "expected a file name");
            // References are relative to the file that contains them: "../common/button.json"
            // inside "ui/menu.json" becomes "common/button.json". Normalizing makes different
            // spellings of one path compare equal in the cycle check.
            fs::path ref = fs::path(file).parent_path() / j["template"].get<std::string>();
            std::string refPath = ref.lexically_normal().string();
            std::error_code ec;
            if (!fs::is_regular_file(refPath, ec))
                top.Fail("template", "cannot open the referenced template \"" + refPath + "\"");
            // Only files still being built count, so two siblings may use the same template. If
            // b.json includes c.json and c.json includes b.json, the second b.json is found on the
            // stack and rejected.
            if (std::find(fileStack.begin(), fileStack.end(), refPath) != fileStack.end())
                throw TemplateError(file + ": node " + path + ": field 'template': \"" + refPath +
                                    "\" includes itself");
            fileStack.push_back(refPath);
            // The same builder is used, so links inside the referenced file join this tree's
            // queue. Errors name the referenced file but keep the node path of the including tree.
            node = Build(ReadFile(refPath), refPath, parentPath);
            fileStack.pop_back();
            // A name given here replaces that of the template's root; without one, the root keeps
            // its own, and the path is rebuilt from whichever name was kept.
            if (!name.empty()) node->SetName(name);
            path = parentPath + "/" + node->name();
        } else {
            if (name.empty()) top.Fail("name", "every node needs a name");
            node = std::make_unique<Node>(name);
            // Set before any component is added, so components attached below do not wake on a
            // template tree.
            node->SetInert(true);
        }
        static const char* kKeys[] = {"name", "template", "rect", "active", "components", "children"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find_if(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kKeys))
                TemplateContext(j, file, path, node.get()).Fail(it.key(), "unknown node field");
        if (j.contains("rect")) ReadRect(j["rect"], *node, file, path);
        if (j.contains("active"))
            node->SetActive(TemplateContext(j, file, path, node.get()).GetBool("active", true));
        if (j.contains("components")) {
            const json& comps = j["components"];
            if (!comps.is_array())
                TemplateContext(j, file, path, node.get()).Fail("components", "expected an array");
            int ci = 0;
            for (const json& cj : comps) {
                std::string field = "components[" + std::to_string(ci++) + "]";
                TemplateContext ctx(cj, file, path, node.get());
                // Gives the factory's Link calls a queue to write to; the other contexts made in
                // this builder leave it null.
                ctx._links = &links;
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    ctx.Fail(field, "a component needs a \"type\"");
                std::string type = cj["type"].get<std::string>();
                // The factory is copied under the lock and called after its release. A factory may
                // call back into the loader, as Text does through ResolveText, and would deadlock
                // if the mutex were still held.
                TemplateLoader::Factory factory;
                {
                    LoaderState& s = State();
                    std::lock_guard lock(s.mutex);
                    auto it = s.factories.find(type);
                    if (it != s.factories.end()) factory = it->second;
                }
                if (!factory) ctx.Fail(field + ".type", "unknown component type \"" + type + "\"");
                try {
                    node->AddComponent(factory(ctx));
                } catch (const json::exception& e) {
                    ctx.Fail(field, e.what());
                }
            }
        }
        if (j.contains("children")) {
            const json& ch = j["children"];
            if (!ch.is_array())
                TemplateContext(j, file, path, node.get()).Fail("children", "expected an array");
            for (const json& cj : ch) {
                // The child is completed with its whole subtree before it is attached, and this
                // node's path is passed down as its parent path.
                auto child = Build(cj, file, path);
                child->SetInert(false);  // the root stays inert for the whole tree
                node->AddChild(std::move(child));
            }
        }
        return node;
    }

    std::unique_ptr<Node> BuildRoot(const json& j, const std::string& file) {
        fileStack.push_back(file);
        std::unique_ptr<Node> root;
        try {
            root = Build(j, file, "");
        } catch (const json::exception& e) {
            // Every field read names itself; this only keeps a missed one from leaving the file unnamed.
            throw TemplateError(file + ": " + e.what());
        }
        root->SetInert(true);
        // Runs after the whole tree exists, so a link can point at any node its path reaches,
        // whatever the order in the file. The first path that matches nothing throws, and the
        // unfinished tree is freed with root.
        for (auto& [where, fn] : links) fn(nullptr);
        links.clear();
        return root;
    }
};
using Builder = detail::TemplateBuilder;

// ---------------------------------------------------------------- Template and loader

Template::Template(std::unique_ptr<Node> root, std::string path)
    : _root(std::move(root)), _path(std::move(path)) {}
Template::~Template() = default;

// The stored tree is only read, so one Template can be instantiated many times.
Node* Template::Instantiate(Node* parent) const {
    return Node::Instantiate(*_root, parent);
}

void TemplateLoader::SetTextResolver(TextResolver resolver) {
    std::lock_guard lock(State().mutex);
    State().textResolver = std::move(resolver);
}

// The resolver is copied and then called without the lock, so it may use the loader itself. With
// no resolver set, the result is an empty string.
std::string TemplateLoader::ResolveText(int id) {
    TextResolver r;
    {
        std::lock_guard lock(State().mutex);
        r = State().textResolver;
    }
    return r ? r(id) : std::string{};
}

// Affects trees built from now on; templates already in the cache keep the components they were
// built with.
void TemplateLoader::RegisterComponent(const std::string& type, Factory factory) {
    std::lock_guard lock(State().mutex);
    State().factories[type] = std::move(factory);
}

std::shared_ptr<const Template> TemplateLoader::Load(const std::string& path) {
    {
        std::lock_guard lock(State().mutex);
        // The key is the path exactly as given, so "a.json" and "./a.json" are loaded and cached
        // separately.
        auto it = State().cache.find(path);
        if (it != State().cache.end()) return it->second;
    }
    // The build runs unlocked because it takes the same mutex to look up factories. Two threads
    // may therefore build the same path at once; both get a valid template, and the one stored
    // last stays in the cache. A failed load throws before anything is stored.
    Builder b;
    auto root = b.BuildRoot(Builder::ReadFile(path), path);
    auto t = std::make_shared<const Template>(std::move(root), path);
    std::lock_guard lock(State().mutex);
    State().cache[path] = t;
    return t;
}

// Templates still held through a shared_ptr stay alive; only later Load calls read the files
// again.
void TemplateLoader::ClearCache() {
    std::lock_guard lock(State().mutex);
    State().cache.clear();
}

// The result is not cached. `source` also serves as the base for "template" references: with
// "ui/test.json" they resolve inside "ui", and with a plain name they are relative to the working
// directory.
std::unique_ptr<Node> TemplateLoader::FromString(std::string_view text, const std::string& source) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        throw TemplateError(source + ": not valid JSON: " + e.what());
    }
    Builder b;
    return b.BuildRoot(j, source);
}

Node* TemplateLoader::Instantiate(const std::string& path, Node* parent) {
    // The temporary shared_ptr lives until the copy is finished, so a ClearCache call in the
    // meantime cannot free the template.
    return Load(path)->Instantiate(parent);
}

// Reads the file on every call without using the cache, and hands ownership of the trees to the
// caller. An empty "roots" array gives an empty vector, and an error in one root discards those
// already built.
std::vector<std::unique_ptr<Node>> TemplateLoader::LoadSceneRoots(const std::string& path) {
    json j = Builder::ReadFile(path);
    std::vector<std::unique_ptr<Node>> roots;
    if (j.is_object() && j.contains("roots")) {
        if (!j["roots"].is_array()) throw TemplateError(path + ": field 'roots': expected an array");
        for (const json& r : j["roots"]) {
            // A fresh builder for each root keeps links and the include stack separate; links of
            // one root are resolved before the next root is built.
            Builder b;
            roots.push_back(b.BuildRoot(r, path));
        }
    } else {
        Builder b;
        roots.push_back(b.BuildRoot(j, path));
    }
    return roots;
}

}  // namespace engine
