// The tutorial board object and the reading of its script from the template.
#include "gameplay/view/TutorialBoard.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Animator.h"
#include "foundation/MDebug.h"
#include "gameplay/view/BoardScene.h"

// A copy takes only the script and the finger. The board, its view and the bound flag start empty,
// so a copied object builds its own Map_Tutorial in its own Awake instead of sharing one.
TutorialBoard::TutorialBoard(const TutorialBoard& o) : ComponentOf(o), Config(o.Config), Finger(o.Finger) {}

TutorialBoard::~TutorialBoard() = default;

// Creates the board and hands it the script before its own Awake runs, so the script is already in
// place there. The views are not touched yet; Bind does that on the first call of Board().
void TutorialBoard::Awake() {
    _map = std::make_unique<Map_Tutorial>();
    _map->Config = Config;
    _map->Awake();
    if (Finger) Finger->SetActive(false);
}

// Binds once, on the first call, which must come after Awake: Bind raises the flag before it looks
// at the map, so an earlier call gets null and uses up the only binding. After OnDestroy the
// result is null again.
Map_Tutorial* TutorialBoard::Board() {
    if (!_bound) Bind();
    return _map.get();
}

// Connects the board to the row view under "Scroll View" and to the finger. A missing row view is
// logged and binding goes on with a null row view and a null scroll; a missing finger leaves both
// finger pointers null.
void TutorialBoard::Bind() {
    _bound = true;
    if (!_map) return;
    engine::Node* scroll = node()->Find("Scroll View");
    auto* rows = scroll ? scroll->GetComponent<BoardRowView>() : nullptr;
    if (!rows) MDebug::LogError(node()->GetPath() + ": the tutorial board has no row view at 'Scroll View'");
    _view = std::make_unique<EndlessBoardView>(_map.get(), rows);
    _map->SetView(_view.get());
    _map->scroll = rows ? rows->Scroll() : nullptr;
    _map->Img_GuideFinger = Finger;
    _map->Anim_GuideFinger = Finger ? Finger->GetComponent<engine::Animator>() : nullptr;
}

void TutorialBoard::Start() {
    if (_map) _map->Start();
}

void TutorialBoard::Update() {
    if (_map) _map->Tick();
}

// Takes the board down in dependency order: first its view, then the managers that point at it,
// then its contents, and the object itself last. Start and Update test _map, so they do nothing
// afterwards.
void TutorialBoard::OnDestroy() {
    if (!_map) return;
    // The board holds a raw pointer to the view, so it is cleared before the view is freed.
    _map->SetView(nullptr);
    _view.reset();
    if (LevelManager::HasInstance()) {
        LevelManager& lm = LevelManager::Instance();
        // Another board may already have taken this place. CurMap and the selection are released
        // only while they still belong to this board, and the command stack below follows the same
        // rule.
        if (lm.CurMap == _map.get()) {
            lm.CurMap = nullptr;
            if (ISelectionInput* selection = lm.Companions.Selection) selection->Disable();
        }
    }
    if (MapCmdManager::HasInstance() && MapCmdManager::Instance().CurMap == _map.get()) {
        MapCmdManager::Instance().Clear();
        MapCmdManager::Instance().CurMap = nullptr;
    }
    _map->CleanMap();
    _map.reset();
}

// ---- the script

namespace {
// Ends every failed check in the parser with the full path of the field, such as
// "WinStep.Nums[2]". It never returns, so the code after a call can rely on the check having
// passed.
[[noreturn]] void Bad(const std::string& field, const std::string& what) {
    throw std::runtime_error("tutorial script: field '" + field + "': " + what);
}

// The prefix in at carries its own trailing dot and is empty at the top level. A value that is not
// an object is reported as lacking the key: a plain number as second step gives
// "MergeTutorial[1].Nums", missing.
const nlohmann::json& Field(const nlohmann::json& j, const char* key, const std::string& at) {
    if (!j.is_object() || !j.contains(key)) Bad(at + key, "missing");
    return j.at(key);
}

int Int(const nlohmann::json& j, const char* key, const std::string& at) {
    const nlohmann::json& v = Field(j, key, at);
    // The type is tested before get because the JSON library throws its own exception type, which
    // is not a std::runtime_error and would pass the handler in RegisterTutorialComponents. A
    // value written as 3.0 counts as a float and is refused.
    if (!v.is_number_integer()) Bad(at + key, "expected an integer");
    return v.get<int>();
}

std::vector<int> Board(const nlohmann::json& j, const std::string& at) {
    if (!j.is_array() || j.empty()) Bad(at, "expected a list of numbers");
    std::vector<int> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& v = j[i];
        // A value of the wrong type becomes 0 here instead of being read, so the test below
        // reports it with its index.
        const int n = v.is_number_integer() ? v.get<int>() : 0;
        if (!v.is_number_integer() || n == 0 || n < -9 || n > 9)
            Bad(at + "[" + std::to_string(i) + "]", "expected a number from -9 to 9, not 0");
        out.push_back(n);
    }
    return out;
}

// Checks only the shape of the pairs. An empty list passes, which a prop lesson may have; the
// merge steps refuse it themselves, and they also check the cells of their first pair.
std::vector<std::array<int, 2>> Merges(const nlohmann::json& j, const std::string& at) {
    if (!j.is_array()) Bad(at, "expected a list of index pairs");
    std::vector<std::array<int, 2>> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& p = j[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer())
            Bad(at + "[" + std::to_string(i) + "]", "expected two cell indices");
        out.push_back({p[0].get<int>(), p[1].get<int>()});
    }
    return out;
}

std::vector<MergeTip> Tips(const nlohmann::json& j, const std::string& at) {
    if (!j.is_array()) Bad(at, "expected a list of tips");
    std::vector<MergeTip> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string here = at + "[" + std::to_string(i) + "].";
        out.push_back(
            {Int(j[i], "MergeIndex", here), Int(j[i], "TitleID", here), Int(j[i], "ContentID", here)});
    }
    return out;
}
}  // namespace

// Stops at the first bad field by throwing, so a caller never gets a half-read script.
// MergeTutorial and WinStep are required; PropTutorialNums, PropTutorial and ContentTutorial may
// be absent and then keep their defaults.
TutorialConfig ParseTutorialConfig(const nlohmann::json& json) {
    TutorialConfig c;
    const nlohmann::json& steps = Field(json, "MergeTutorial", "");
    if (!steps.is_array() || steps.empty()) Bad("MergeTutorial", "expected a list of steps");
    for (size_t s = 0; s < steps.size(); ++s) {
        const std::string at = "MergeTutorial[" + std::to_string(s) + "].";
        TeachMergeStep step;
        step.Nums = Board(Field(steps[s], "Nums", at), at + "Nums");
        step.MergeList = Merges(Field(steps[s], "MergeList", at), at + "MergeList");
        // Every step is played merge by merge: one without merges could never end.
        if (step.MergeList.empty()) Bad(at + "MergeList", "a step needs at least one merge");
        // The first merge is checked against the board as dealt; later ones may follow a row deletion.
        const auto& first = step.MergeList.front();
        // With Nums 3, 7, -3, 5 the valid cells are 0 to 3: the pair 1, 4 fails because 4 is off
        // the board, and 0, 2 fails because cell 2 is negative. The range test has to come first,
        // as the second test indexes Nums.
        for (int cell : first) {
            if (cell < 0 || cell >= static_cast<int>(step.Nums.size()))
                Bad(at + "MergeList[0]", "cell " + std::to_string(cell) + " is off the board");
            if (step.Nums[static_cast<size_t>(cell)] < 0)
                Bad(at + "MergeList[0]", "cell " + std::to_string(cell) + " is crossed out");
        }
        const nlohmann::json& anims = Field(steps[s], "MergeFingerAnim", at);
        if (!anims.is_array()) Bad(at + "MergeFingerAnim", "expected a list of state names");
        for (const nlohmann::json& a : anims) {
            if (!a.is_string()) Bad(at + "MergeFingerAnim", "expected a list of state names");
            step.MergeFingerAnim.push_back(a.get<std::string>());
        }
        step.TipList = Tips(Field(steps[s], "TipList", at), at + "TipList");
        c.MergeTutorial.push_back(std::move(step));
    }
    if (json.contains("PropTutorialNums")) {
        const nlohmann::json& nums = json.at("PropTutorialNums");
        if (!nums.is_array()) Bad("PropTutorialNums", "expected a list of numbers");
        for (const nlohmann::json& n : nums) {
            if (!n.is_number_integer()) Bad("PropTutorialNums", "expected a list of numbers");
            c.PropTutorialNums.push_back(n.get<int>());
        }
    }
    if (json.contains("PropTutorial")) {
        const nlohmann::json& props = json.at("PropTutorial");
        if (!props.is_array()) Bad("PropTutorial", "expected a list of prop lessons");
        for (size_t i = 0; i < props.size(); ++i) {
            const std::string at = "PropTutorial[" + std::to_string(i) + "].";
            TeachPropStep p;
            const int button = Int(props[i], "Button", at);
            // Tested before the cast, so EBtnType only receives one of the three values named in
            // the message.
            if (button < 0 || button > 2) Bad(at + "Button", "expected 0 (add), 1 (hint) or 2 (undo)");
            p.Button = static_cast<EBtnType>(button);
            p.TipTitleID = Int(props[i], "TipTitleID", at);
            p.TipContentID = Int(props[i], "TipContentID", at);
            p.MergeList = Merges(Field(props[i], "MergeList", at), at + "MergeList");
            const nlohmann::json& use = Field(props[i], "UseProp", at);
            if (!use.is_boolean()) Bad(at + "UseProp", "expected true or false");
            p.UseProp = use.get<bool>();
            c.PropTutorial.push_back(std::move(p));
        }
    }
    // The section is optional, but once present it must hold a TipList, which may be empty.
    if (json.contains("ContentTutorial"))
        c.ContentTutorial.TipList =
            Tips(Field(json.at("ContentTutorial"), "TipList", "ContentTutorial."), "ContentTutorial.TipList");
    const nlohmann::json& win = Field(json, "WinStep", "");
    c.WinStep.Nums = Board(Field(win, "Nums", "WinStep."), "WinStep.Nums");
    c.WinStep.TipTitleID = Int(win, "TipTitleID", "WinStep.");
    c.WinStep.TipContentID = Int(win, "TipContentID", "WinStep.");
    return c;
}

// The script is parsed while the component is being created, so a bad one is reported through the
// template context under "config", with the field's path in the message, and not later during
// play.
void RegisterTutorialComponents() {
    engine::TemplateLoader::RegisterComponent(
        "TutorialBoard", [](engine::TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto board = std::make_unique<TutorialBoard>();
            // The link callback keeps this raw pointer. Returning the unique_ptr moves ownership
            // but not the object, so the pointer still fits afterwards.
            TutorialBoard* b = board.get();
            if (!ctx.Has("config")) ctx.Fail("config", "the tutorial script is missing");
            try {
                b->Config = ParseTutorialConfig(ctx.settings().at("config"));
            } catch (const std::runtime_error& e) {
                ctx.Fail("config", e.what());
            }
            ctx.Link("finger", [b](engine::Node* n) { b->Finger = n; });
            return board;
        });
}
