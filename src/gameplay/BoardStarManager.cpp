// Board stars: the two star roots, the reuse of star images and the row-line decoration.
#include "gameplay/BoardStarManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Image.h"
#include "foundation/MDebug.h"

namespace {
// Rows the current board fills: its node count in nines, rounded up.
int BoardRows() {
    // With no map, n is 0 and the result is 0 rows. Adding 8 before the division rounds up: 27
    // nodes give 3 rows, 28 give 4.
    MapBase* map = LevelManager::Instance().CurMap;
    const int n = map ? static_cast<int>(map->NodeList.size()) : 0;
    return (n + 8) / 9;
}
}  // namespace

// ---- one board's stars

StarRoot::StarRoot(engine::Node* starRoot, engine::Node* parent, BoardStarManager* mgr, int minRow)
    : Root(starRoot), _parent(parent), _minRow(minRow), _manager(mgr) {}

void StarRoot::ShowStar() {
    _curRow = std::max(_minRow, BoardRows());
    for (int i = 1; i < _curRow; ++i) SetOneLineStar(i);
    PlaceInDrawOrder();
}

void StarRoot::PlaceInDrawOrder() {
    // The board makes its cells under the same parent as the stars, so the order is set again after changes.
    if (!Root || !_parent) return;
    if (DrawAfter.empty()) {
        Root->SetAsLastSibling();
        return;
    }
    // If no sibling has the wanted name, after stays -1 and the root moves to index 0, under all
    // its siblings. If several share the name, the last one counts.
    int after = -1;
    for (const auto& kid : _parent->children())
        if (kid->name() == DrawAfter) after = kid->GetSiblingIndex();
    const int self = Root->GetSiblingIndex();
    if (self == after + 1) return;
    // Taking the root out from below the anchor shifts the anchor down by one. With the root at 1
    // and the anchor at 4, index 4 puts the root right above the anchor, which is then at 3.
    Root->SetSiblingIndex(self > after ? after + 1 : after);
}

void StarRoot::UpdateMoreStar() {
    const int rows = BoardRows();
    if (rows > _curRow) {
        for (int i = _curRow; i < rows; ++i) SetOneLineStar(i);
        _curRow = rows;
    }
    PlaceInDrawOrder();
}

void StarRoot::SetOneLineStar(int i) {
    // Both bounds are inclusive, so 9 columns give the ten crossings 0 to 9, the board's two side
    // edges included.
    const int a = _manager->RandomRange(0, _curColumn);
    if (_manager->RandomRange(0, 1) == 0) {
        const int b = _manager->RandomRange(0, _curColumn);
        SetOneStar(i, a);
        // Equal picks would stack two stars on one crossing, so the second is dropped. Two stars
        // therefore appear on about 45% of the lines: one half times nine tenths.
        if (b != a) SetOneStar(i, b);
    } else {
        SetOneStar(i, a);
    }
}

void StarRoot::SetOneStar(int i, int j) {
    engine::Node* item = _manager->SpawnStarItem(Root);
    if (!item) return;
    if (auto* img = item->GetComponent<engine::Image>()) {
        // A reused star still has its former picture, so the sprite is drawn anew, and the size is
        // set after it because it follows from the picture.
        img->SetSprite(_manager->GetRandomSprite());
        img->SetNativeSize();
    }
    item->rect().SetAnchoredPosition({Step.x * static_cast<float>(j), -Step.y * static_cast<float>(i)});
}

// ---- manager

BoardStarManager::BoardStarManager() : Random(Extend::RandomTool::RandomHelper::MakeEngine()) {}

// Copies the settings and template links but not the roots, the star lists or the count, which
// belong to the source's own nodes. The copy gets a fresh generator, so it does not repeat the
// source's sequence.
BoardStarManager::BoardStarManager(const BoardStarManager& o)
    : ComponentOf(o),
      StarItemTemplate(o.StarItemTemplate),
      StarRootTemplate(o.StarRootTemplate),
      _starAtlas(o._starAtlas),
      EndlessStep(o.EndlessStep),
      SurvivalStep(o.SurvivalStep),
      SurvivalRootPos(o.SurvivalRootPos),
      SurvivalDrawAfter(o.SurvivalDrawAfter),
      Random(Extend::RandomTool::RandomHelper::MakeEngine()) {}

BoardStarManager::~BoardStarManager() {
    // Cleared only by the manager that holds the slot, so the end of a duplicate does not
    // unregister the active one.
    if (s_instance == this) s_instance = nullptr;
}

void BoardStarManager::RemapReferences(const engine::NodeMap& map) {
    Remap(StarItemTemplate, map);
    Remap(StarRootTemplate, map);
}

void BoardStarManager::Awake() {
    // The first manager to wake takes the slot; a later one leaves it alone and then makes no
    // roots in Start.
    if (!s_instance) s_instance = this;
}

void BoardStarManager::Start() {
    if (s_instance != this) return;
    // The scene's links are set once the whole tree exists, so the roots are made here, not at waking.
    LoadSprites();
    LoadStarRoot();
}

void BoardStarManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
    // With no current root, a later OnAddNumber returns at once instead of reaching for destroyed
    // nodes.
    _curStarRoot = nullptr;
    _usingItems.clear();
    _noUseItems.clear();
}

void BoardStarManager::LoadSprites() {
    _starSpts = _starAtlas;
}

void BoardStarManager::LoadStarRoot() {
    // ShowStars calls this at every game start, so existing roots end it early. While both are
    // missing, each call tries again.
    if (_endlessStarRoot || _survivalStarRoot) return;
    if (!StarRootTemplate || !StarItemTemplate) {
        MDebug::LogError(node()->GetPath() + ": BoardStarManager needs its star and star-root templates");
        return;
    }
    // The templates are hidden so that they do not show as stars themselves; their copies are
    // switched on one by one.
    StarRootTemplate->SetActive(false);
    StarItemTemplate->SetActive(false);
    engine::World* world = engine::World::Current();
    auto make = [&](const char* path, int minRow, engine::Vec2 pos, engine::Vec2 step,
                    const std::string& after) -> std::unique_ptr<StarRoot> {
        engine::Node* parent = world ? world->Find(path) : nullptr;
        if (!parent) {
            MDebug::LogError(std::string("BoardStarManager: the scene has no ") + path);
            return nullptr;
        }
        engine::Node* root = engine::Node::Instantiate(*StarRootTemplate, parent);
        root->SetName("StarRoot");
        root->SetActive(true);
        root->rect().SetAnchoredPosition(pos);
        auto r = std::make_unique<StarRoot>(root, parent, this, minRow);
        r->Step = step;
        r->DrawAfter = after;
        // Must follow the DrawAfter assignment, since the placing reads it.
        r->PlaceInDrawOrder();
        return r;
    };
    _endlessStarRoot = make(ENDLESS_PARENT, ENDLESS_MIN_ROW, {0, 0}, EndlessStep, {});
    _survivalStarRoot =
        make(SURVIVAL_PARENT, SURVIVAL_MIN_ROW, SurvivalRootPos, SurvivalStep, SurvivalDrawAfter);
}

void BoardStarManager::ShowStars(EGameMode mode) {
    LoadStarRoot();
    // Recycling comes before the new stars are placed, so the last game's images are free for
    // reuse, even under the other root.
    RecycleAllStarItem();
    _curMode = mode;
    // Every mode except Survival shares the endless root. If the chosen root could not be made, no
    // stars are shown.
    _curStarRoot = mode == EGameMode::Survival ? _survivalStarRoot.get() : _endlessStarRoot.get();
    if (_curStarRoot) _curStarRoot->ShowStar();
}

void BoardStarManager::OnAddNumber() {
    if (_curMode == EGameMode::Survival || !_curStarRoot) return;
    _curStarRoot->UpdateMoreStar();
}

engine::Node* BoardStarManager::SpawnStarItem(engine::Node* parent) {
    engine::Node* item = nullptr;
    if (!_noUseItems.empty()) {
        item = _noUseItems.back();
        _noUseItems.pop_back();
        // The pool serves both roots, so a star last used on the other board has to change parent.
        if (item->parent() != parent) item->SetParent(parent);
    } else if (StarItemTemplate) {
        item = engine::Node::Instantiate(*StarItemTemplate, parent);
        ++_created;
    } else {
        return nullptr;
    }
    item->SetActive(true);
    _usingItems.push_back(item);
    return item;
}

void BoardStarManager::RecycleStarItem(engine::Node* item) {
    auto it = std::find(_usingItems.begin(), _usingItems.end(), item);
    // An item that is not in use is ignored, so recycling the same star twice cannot put it in the
    // pool twice.
    if (it == _usingItems.end()) return;
    _usingItems.erase(it);
    item->SetActive(false);
    _noUseItems.push_back(item);
}

void BoardStarManager::RecycleAllStarItem() {
    for (engine::Node* item : _usingItems) {
        item->SetActive(false);
        _noUseItems.push_back(item);
    }
    _usingItems.clear();
}

std::string BoardStarManager::GetRandomSprite() {
    if (_starSpts.empty()) return {};
    // The upper bound is inclusive, hence size - 1; the empty check above keeps the range from
    // becoming 0 to -1.
    return _starSpts[static_cast<size_t>(RandomRange(0, static_cast<int>(_starSpts.size()) - 1))];
}

int BoardStarManager::RandomRange(int minInclusive, int maxInclusive) {
    // minInclusive must not exceed maxInclusive, as the standard distribution requires.
    return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(Random);
}

void RegisterBoardStarComponents() {
    using engine::TemplateContext;
    engine::TemplateLoader::RegisterComponent(
        "BoardStarManager", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto mgr = std::make_unique<BoardStarManager>();
            // The links below capture this raw pointer because mgr itself is returned; the object
            // stays at the same address when its owner changes.
            BoardStarManager* m = mgr.get();
            const nlohmann::json& s = ctx.settings();
            if (!s.contains("sprites") || !s["sprites"].is_array() || s["sprites"].empty())
                ctx.Fail("sprites", "expected the star pictures");
            for (const auto& name : s["sprites"]) {
                if (!name.is_string()) ctx.Fail("sprites", "expected picture names");
                m->_starAtlas.push_back(name.get<std::string>());
            }
            // Each setting falls back to the member's present value, so the defaults in the class
            // apply when the template leaves one out.
            m->EndlessStep = ctx.GetVec2("endlessStep", m->EndlessStep);
            m->SurvivalStep = ctx.GetVec2("survivalStep", m->SurvivalStep);
            m->SurvivalRootPos = ctx.GetVec2("survivalRootPos", m->SurvivalRootPos);
            m->SurvivalDrawAfter = ctx.GetString("survivalDrawAfter", m->SurvivalDrawAfter);
            ctx.Link("item", [m](engine::Node* n) { m->StarItemTemplate = n; });
            ctx.Link("root", [m](engine::Node* n) { m->StarRootTemplate = n; });
            return mgr;
        });
}
