// Board objects of the theme scene: ownership and frames of the boards, the row view adapter, the column
// board's cells and background, and the hand-off to the level manager after a scene load.
#include "gameplay/view/BoardScene.h"

#include <algorithm>

#include "board/LevelManager.h"
#include "board/Map_Dynamic.h"
#include "board/Map_Easy.h"
#include "board/Map_Survival.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "gameplay/input/BoardCursor.h"
#include "gameplay/input/BoomSelectHandler.h"
#include "gameplay/input/DesktopInput.h"
#include "gameplay/input/InteractableImage.h"
#include "gameplay/input/NoTouchHandler.h"
#include "gameplay/input/SelectHandler.h"
#include "gameplay/input/SwapSelectHandler.h"
#include "gameplay/view/EndlessBoardView.h"
#include "gameplay/view/NumItem.h"
#include "gameplay/view/UIDynamic.h"

// ---- row view

void BoardRowView::Awake() {
    // The UIDynamic on the same node does the scrolling work. If there is none, _grid stays null,
    // and the methods that forward to it do nothing or return null, 0 or an empty list.
    _grid = node()->GetComponent<UIDynamic>();
}

engine::ScrollRect* BoardRowView::Scroll() const {
    return _grid ? _grid->scrollRect : nullptr;
}

void BoardRowView::SetViewCount(int lines) {
    if (_grid) _grid->viewCount = lines;
}

void BoardRowView::SetItemCallbacks(std::function<void(ICellView*, int)> updateItem,
                                    std::function<void(ICellView*, int)> collectItem) {
    // Without a grid the callbacks are dropped, not kept for later.
    if (!_grid) return;
    // A view of the row view is a cell node; its NumItem is what the boards bind.
    _grid->UpdateItem = [updateItem](engine::Node* view, int index) {
        // The callbacks are captured by value because the grid calls them long after this method
        // has returned. A node without a NumItem, or an empty callback, is passed over.
        if (auto* item = view->GetComponent<NumItem>(); item && updateItem) updateItem(item, index);
    };
    _grid->CollectItem = [collectItem](engine::Node* view, int index) {
        if (auto* item = view->GetComponent<NumItem>(); item && collectItem) collectItem(item, index);
    };
}

float BoardRowView::ViewportHeight() const {
    return _grid ? _grid->ViewportLength() : 0.0f;
}

void BoardRowView::Init(int dataCount) {
    if (_grid) _grid->Init(dataCount);
}

void BoardRowView::SetIndexInSightSmoothly(int dataIndex, float duration) {
    if (_grid) _grid->SetIndexInSightSmoothly(dataIndex, duration);
}

void BoardRowView::DeleteLineSmoothly(int startDataIndex, int count, float duration, float delay) {
    if (_grid) _grid->DeleteLineSmoothly(startDataIndex, count, duration, delay);
}

std::vector<int> BoardRowView::LiveDataIndexes() const {
    std::vector<int> out;
    if (!_grid) return out;
    out.reserve(_grid->useList().size());
    // The indexes come in the order of the grid's use list, which need not be sorted, and they
    // tell which data lines have a view right now.
    for (UIDynamicItem* v : _grid->useList()) out.push_back(v->DataIndex);
    return out;
}

void BoardRowView::BindItem(ICellView* view, NumNode* node) {
    // The cast gives null for a null view or another kind of cell, and such a view is left as it
    // is.
    if (auto* item = dynamic_cast<NumItem*>(view)) item->InitItem(node);
}

void BoardRowView::UnbindItem(ICellView* view) {
    if (auto* item = dynamic_cast<NumItem*>(view)) item->Uninit();
}

// ---- column board cells

void SurvivalGridView::Awake() {
    _template = node()->Find("NumPref");
    if (!_template) MDebug::LogError(node()->GetPath() + ": SurvivalGridView has no child 'NumPref'");
    // The template serves only as the source of copies, so it must not be seen on the board. Spawn
    // switches each cell on itself.
    if (_template) _template->SetActive(false);
    // The node width and grid scale go in before Setup, so that it works with this view's values
    // and not with the grid's defaults.
    Grid.NodeWidth = NodeWidth;
    Grid.GridScale = GridScale;
    engine::Vec2 size = node()->rect().size();
    _ratio = ScreenRatio();
    Grid.Setup(size.x, size.y, _ratio);
    // Grid.Scale is read after Setup and put on the node only once its size has been measured.
    node()->rect().SetLocalScale(Grid.Scale);
    // The grid gets its cells from this object through Spawn and hands them back through Recycle.
    Grid.ItemPool = this;
}

float SurvivalGridView::ScreenRatio() const {
    engine::World* world = engine::World::Current();
    // The ratio is height over width, so a screen of 1000 by 2000 units gives 2.0. With no current
    // world the reference size stands in for the screen.
    return world ? world->screenUnits().y / world->screenUnits().x
                 : engine::World::kReferenceHeight / engine::World::kReferenceWidth;
}

void SurvivalGridView::LateUpdate() {
    const float ratio = ScreenRatio();
    // An exact comparison is enough here: an unchanged screen gives the same float again, so the
    // work below runs only after a resize. Setup is not repeated, only the scale is worked out
    // anew.
    if (ratio == _ratio) return;
    _ratio = ratio;
    Grid.Scale = SurvivalGrid::ScaleForRatio(ratio, Grid.GridScale);
    node()->rect().SetLocalScale(Grid.Scale);
    // Effects over the grid are scaled like it.
    auto* map = dynamic_cast<Map_Survival*>(LevelManager::Instance().Map_Survival);
    // The board may be missing or bound to another grid, and its effect scale is changed only when
    // it uses this one.
    if (map && map->SurvivalGrid == &Grid) map->MapScale = Grid.Scale;
}

// Gives a cell for the node, a spare one if there is any, else a fresh copy of the template.
// Returns null if there is no template or the template lacks its cell component, so callers must
// be ready for null.
ICellView* SurvivalGridView::Spawn(NumNode* numNode, bool newOne) {
    NumItem_Survival* item = nullptr;
    if (!_spare.empty()) {
        // Spares leave at the front and come back at the back, so the cell that has rested longest
        // is used first. If A and then B were recycled, A is handed out next.
        item = _spare.front();
        _spare.pop_front();
    } else if (_template) {
        engine::Node* copy = engine::Node::Instantiate(*_template, node());
        item = copy->GetComponent<NumItem_Survival>();
        if (!item) {
            MDebug::LogError(_template->GetPath() + ": the cell template has no NumItem_Survival");
            // The useless copy is already a child of this node and would stay there if it were not
            // destroyed.
            engine::Node::Destroy(copy);
            return nullptr;
        }
        // Only a new copy needs the grid pointer; a spare cell got it when it was first made.
        item->Grid = &Grid;
    } else {
        return nullptr;
    }
    item->node()->SetActive(true);
    // Recycle accepts only cells in this list, so each cell handed out has to be entered here.
    _live.push_back(item);
    item->InitItem(numNode, newOne);
    return item;
}

void SurvivalGridView::Recycle(ICellView* view) {
    auto* item = dynamic_cast<NumItem_Survival*>(view);
    if (!item) return;
    auto it = std::find(_live.begin(), _live.end(), item);
    // A cell that is not live is ignored. Without this test a second Recycle of the same cell
    // would enter it twice among the spares, and two numbers would later share one cell.
    if (it == _live.end()) return;
    _live.erase(it);
    // The cell lets go of its number before it is hidden and stored, so a spare does not hold on
    // to an old node.
    item->Uninit();
    item->node()->SetActive(false);
    _spare.push_back(item);
}

// Recycle removes the cell from _live, so the list can't be walked with a plain range loop. Taking
// the last cell each time shrinks it by one until it is empty and moves no other entries.
void SurvivalGridView::RecycleAll() {
    while (!_live.empty()) Recycle(_live.back());
}

void SurvivalBgFixed::Start() {
    if (!Img_BG || !Img_GridBG || !RTrans_Parent) {
        MDebug::LogError(node()->GetPath() + ": SurvivalBgFixed needs bg, gridBg and parent");
        return;
    }
    Fit();
}

void SurvivalBgFixed::LateUpdate() {
    // The null tests are repeated because Start only logs a missing link and does not stop this
    // method from running. The background is fitted again only when the grid frame has moved or
    // changed size in the world.
    if (Img_BG && Img_GridBG && RTrans_Parent && Img_GridBG->WorldRect() != _fittedFrame) Fit();
}

void SurvivalBgFixed::Fit() {
    // The frame is remembered here, so LateUpdate stays idle until it differs.
    _fittedFrame = Img_GridBG->WorldRect();
    // The grid's frame measured in the parent's space, corners through world space.
    engine::Vec2 corners[4];
    Img_GridBG->GetWorldCorners(corners);
    // The start values lie far outside any expected coordinate, so the first corner replaces both.
    // The order of the corners does not matter, as only the lowest and highest y are kept.
    float lo = 1e9f, hi = -1e9f;
    for (auto& c : corners) {
        float y = RTrans_Parent->WorldToLocal(c).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    // With corners at y -300 and 500 in the parent's space, the height written is 800 plus MARGIN.
    // The horizontal size delta is set to 0.
    Img_BG->rect().SetSizeDelta({0, hi - lo + MARGIN});
}

// ---- board holder

MapHolder::MapHolder() = default;
// A copy takes only the kind, not the boards or views, which have a single owner. The copied
// holder makes its own boards in Awake.
MapHolder::MapHolder(const MapHolder& o) : ComponentOf(o), kind(o.kind) {}
MapHolder::~MapHolder() = default;

void MapHolder::BindRows(IRowView* rows, engine::ScrollRect* scroll) {
    for (Map_Endless* m : std::initializer_list<Map_Endless*>{_classic.get(), _dynamic.get(), _easy.get(),
                                                              _newClassic.get()}) {
        if (!m) continue;
        // Every board drops its old view before _views is cleared below; otherwise it would point
        // to a destroyed view for a moment.
        m->SetView(nullptr);
        m->scroll = scroll;
    }
    _views.clear();
    for (Map_Endless* m : std::initializer_list<Map_Endless*>{_classic.get(), _dynamic.get(), _easy.get(),
                                                              _newClassic.get()}) {
        if (!m) continue;
        // Each board gets a view of its own, while all of them draw through the same rows. The
        // holder owns the views and the boards keep plain pointers, so _views must not be cleared
        // while a board still has one set.
        _views.push_back(std::make_unique<EndlessBoardView>(m, rows));
        m->SetView(_views.back().get());
    }
}

std::vector<MapBase*> MapHolder::Boards() const {
    std::vector<MapBase*> out;
    // Boards this holder did not create are null and left out. After Awake an endless holder gives
    // three boards, the other two kinds one each.
    for (MapBase* m : std::initializer_list<MapBase*>{_classic.get(), _dynamic.get(), _easy.get(),
                                                      _newClassic.get(), _survival.get()})
        if (m) out.push_back(m);
    return out;
}

void MapHolder::Awake() {
    switch (kind) {
        case Kind::Endless:
            _classic = std::make_unique<::Map_Classic>();
            _dynamic = std::make_unique<::Map_Dynamic>();
            _easy = std::make_unique<::Map_Easy>();
            break;
        case Kind::NewClassic:
            _newClassic = std::make_unique<::Map_NewClassic>();
            // The panel is set before the boards are woken below, so it is there from the board's
            // Awake on.
            _newClassic->Panel = this;
            break;
        case Kind::Survival:
            _survival = std::make_unique<::Map_Survival>();
            break;
    }
    for (MapBase* m : Boards()) m->Awake();
    _group = node()->GetComponent<engine::CanvasGroup>();
    // The first sync comes after the boards' Awake, since it reads their visible flags, and
    // settles the look before the first Update.
    SyncVisibility();
}

void MapHolder::Start() {
    for (MapBase* m : Boards()) m->Start();
}

void MapHolder::Update() {
    for (MapBase* m : Boards()) m->Tick();
    // Syncing after the ticks lets a flag changed by a board in this frame take effect in the same
    // frame.
    SyncVisibility();
}

void MapHolder::OnDestroy() {
    // The level manager must not keep boards of an unloaded scene.
    // The views may be torn down before this object: the boards forget them before cleaning up.
    if (_survival) _survival->SurvivalGrid = nullptr;
    for (Map_Endless* m :
         std::initializer_list<Map_Endless*>{_classic.get(), _dynamic.get(), _easy.get(), _newClassic.get()})
        if (m) m->SetView(nullptr);
    // By now no board refers to a view, so the views can go before the boards are cleaned.
    _views.clear();
    LevelManager& lm = LevelManager::Instance();
    for (MapBase* m : Boards()) {
        m->CleanMap();
        // Each pointer is cleared only if it still names one of this holder's boards. If another
        // scene has already registered its own boards, those entries stay.
        if (lm.CurMap == m) lm.CurMap = nullptr;
        if (lm.Map_Classic == m) lm.Map_Classic = nullptr;
        if (lm.Map_Dynamic == m) lm.Map_Dynamic = nullptr;
        if (lm.Map_Easy == m) lm.Map_Easy = nullptr;
        if (lm.Map_NewClassic == m) lm.Map_NewClassic = nullptr;
        if (lm.Map_Survival == m) lm.Map_Survival = nullptr;
    }
}

void MapHolder::SyncVisibility() {
    bool shown = false;
    for (MapBase* m : Boards()) shown = shown || m->MapGroupVisible;
    // The endless object also shows whenever the level run plays: both share its scroll view.
    if (kind == Kind::Endless) {
        LevelManager& lm = LevelManager::Instance();
        // During a level run the three endless boards may all be hidden, yet their object must
        // stay visible because the level board draws in its scroll view.
        if (lm.Map_NewClassic && lm.Map_NewClassic->MapGroupVisible) shown = true;
    }
    // The group is written only when the result changes. Without a group nothing is done and
    // _shown stays as it was.
    if (_shown == static_cast<int>(shown) || !_group) return;
    _shown = shown;
    // Hiding works through the group and leaves the node active, so Update keeps running and can
    // show the boards again. Raycasts go off too, or an invisible board would still catch taps.
    _group->SetAlpha(shown ? 1.0f : 0.0f);
    _group->blocksRaycasts = shown;
    _group->interactable = shown;
}

void MapHolder::ShowLevel(const std::string& levelText) {
    // The label is looked up on each call, and a panel without it is skipped.
    if (auto* t = node()->Find("Panel/Level/Text")) {
        if (auto* text = t->GetComponent<engine::Text>()) text->SetText(levelText);
    }
}

void MapHolder::ShowScore(int curScore, int bestScore, bool cupShown) {
    if (auto* t = node()->Find("Panel/Score"))
        if (auto* text = t->GetComponent<engine::Text>()) text->SetText(std::to_string(curScore));
    if (auto* t = node()->Find("Panel/Best")) {
        // The best score and the cup take turns: one is hidden when the other is shown. The texts
        // of both are written either way.
        t->SetActive(!cupShown);
        if (auto* text = t->Find("Value"))
            if (auto* v = text->GetComponent<engine::Text>()) v->SetText(std::to_string(bestScore));
    }
    if (auto* cup = node()->Find("Panel/Cup")) {
        cup->SetActive(cupShown);
        // The trophy carries the record it stands for: the best, which the run now holds. Before there is
        // any record (a first run at 0) it stands alone: a "0" there would claim a record of nothing.
        const int record = std::max(curScore, bestScore);
        // A score of 120 over a best of 90 writes 120 in bold, even if the caller's best has not
        // caught up yet. With both at 0 the text is empty.
        if (auto* value = cup->Find("Value"))
            if (auto* v = value->GetComponent<engine::Text>())
                v->SetText(record > 0 ? "<b>" + std::to_string(record) + "</b>" : std::string());
    }
}

void MapHolder::PlayHighScoreEffect() {
    engine::Node* cup = node()->Find("Panel/Cup");
    if (!cup) return;
    // The cup jumps to 1.6 times its size and shrinks back in 0.4 seconds. OutBack overshoots its
    // goal, so the cup dips a little below 1.0 before it settles.
    cup->rect().SetLocalScale(1.6f);
    engine::Tween::Scale(cup, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
}

// ---- registration and binding

void RegisterBoardComponents() {
    using engine::TemplateContext;
    using engine::TemplateLoader;
    TemplateLoader::RegisterComponent(
        "UIDynamic", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto grid = std::make_unique<UIDynamic>();
            // The link callbacks hold this raw pointer because the unique_ptr is moved out on
            // return. The component itself stays at the same address.
            UIDynamic* g = grid.get();
            g->maxPerLine = ctx.GetInt("maxPerLine", 1);
            g->cellWidth = ctx.GetFloat("cellWidth", 200);
            g->cellHeight = ctx.GetFloat("cellHeight", 200);
            g->widthSpace = ctx.GetFloat("widthSpace", 0);
            // The template key is spelled "heightSpace", while the field it fills is hegithSpace.
            g->hegithSpace = ctx.GetFloat("heightSpace", 0);
            g->viewCount = ctx.GetInt("viewCount", 5);
            g->AppendSize = ctx.GetVec2("appendSize", {0, 0});
            g->ItemFadeIn = ctx.GetBool("itemFadeIn", false);
            ctx.Link("scrollRect",
                     [g](engine::Node* n) { g->scrollRect = n->GetComponent<engine::ScrollRect>(); });
            ctx.Link("content", [g](engine::Node* n) { g->content = n; });
            ctx.Link("template", [g](engine::Node* n) { g->goItemTemplate = n; });
            return grid;
        });
    // The selection input and its companions live on the board objects of the scene.
    TemplateLoader::RegisterComponent("InteractableImage",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<InteractableImage>();
                                      });
    TemplateLoader::RegisterComponent("SelectHandler",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<SelectHandler>();
                                      });
    TemplateLoader::RegisterComponent("BoomSelectHandler",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<BoomSelectHandler>();
                                      });
    TemplateLoader::RegisterComponent("SwapSelectHandler",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto swap = std::make_unique<SwapSelectHandler>();
                                          SwapSelectHandler* sw = swap.get();
                                          // The list needs its two places before the links write
                                          // to index 0 and 1; a frame that is not linked stays
                                          // null.
                                          sw->SelectBG.assign(2, nullptr);
                                          ctx.Link("frame1", [sw](engine::Node* n) { sw->SelectBG[0] = n; });
                                          ctx.Link("frame2", [sw](engine::Node* n) { sw->SelectBG[1] = n; });
                                          return swap;
                                      });
    TemplateLoader::RegisterComponent("NoTouchHandler",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<NoTouchHandler>();
                                      });
    TemplateLoader::RegisterComponent("DesktopInput",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<DesktopInput>();
                                      });
    TemplateLoader::RegisterComponent("BoardCursor",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto cursor = std::make_unique<BoardCursor>();
                                          BoardCursor* c = cursor.get();
                                          ctx.Link("frame", [c](engine::Node* n) { c->Frame = n; });
                                          return cursor;
                                      });
    TemplateLoader::RegisterComponent("BoardRowView",
                                      [](TemplateContext&) -> std::unique_ptr<engine::Component> {
                                          return std::make_unique<BoardRowView>();
                                      });
    TemplateLoader::RegisterComponent("SurvivalGridView",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto grid = std::make_unique<SurvivalGridView>();
                                          // SurvivalGridView::Awake copies both values into the
                                          // grid, so they have to be set here, before it runs.
                                          grid->NodeWidth = ctx.GetFloat("nodeWidth", 72);
                                          grid->GridScale = ctx.GetFloat("gridScale", 1);
                                          return grid;
                                      });
    TemplateLoader::RegisterComponent("SurvivalBgFixed",
                                      [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
                                          auto bg = std::make_unique<SurvivalBgFixed>();
                                          SurvivalBgFixed* b = bg.get();
                                          // The three links only store the nodes;
                                          // SurvivalBgFixed::Start reports the case where one is
                                          // missing.
                                          ctx.Link("bg", [b](engine::Node* n) { b->Img_BG = n; });
                                          ctx.Link("gridBg", [b](engine::Node* n) { b->Img_GridBG = n; });
                                          ctx.Link("parent", [b](engine::Node* n) { b->RTrans_Parent = n; });
                                          return bg;
                                      });
    TemplateLoader::RegisterComponent(
        "MapHolder", [](TemplateContext& ctx) -> std::unique_ptr<engine::Component> {
            auto holder = std::make_unique<MapHolder>();
            // The kind decides which boards MapHolder::Awake creates, so it must be known before
            // then. A missing key means "endless", and an unknown word is reported through Fail.
            std::string kind = ctx.GetString("boards", "endless");
            if (kind == "endless")
                holder->kind = MapHolder::Kind::Endless;
            else if (kind == "newClassic")
                holder->kind = MapHolder::Kind::NewClassic;
            else if (kind == "survival")
                holder->kind = MapHolder::Kind::Survival;
            else
                ctx.Fail("boards",
                         "expected \"endless\", \"newClassic\" or \"survival\", got \"" + kind + "\"");
            return holder;
        });
}

namespace {
template <class T>
T* ComponentAt(const char* path) {
    // Gives null when there is no current world, no node at the path or no such component on it,
    // so callers need a single test.
    engine::World* world = engine::World::Current();
    engine::Node* n = world ? world->Find(path) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
}
}  // namespace

void BindBoardScene() {
    auto* endless = ComponentAt<MapHolder>("/Map_Classic");
    auto* level = ComponentAt<MapHolder>("/Map_NewClassic");
    auto* survival = ComponentAt<MapHolder>("/Map_Survival");
    auto* rows = ComponentAt<BoardRowView>("/Map_Classic/Scroll View");
    auto* grid = ComponentAt<SurvivalGridView>("/Map_Survival/MapGrid");
    // The three holders are required, and nothing is bound if one is missing. The rows and the
    // grid are tested separately below.
    if (!endless || !level || !survival) {
        MDebug::LogError(
            "BindBoardScene: the scene lacks a board object (/Map_Classic, /Map_NewClassic, /Map_Survival)");
        return;
    }
    engine::ScrollRect* scroll = rows ? rows->Scroll() : nullptr;
    // Both holders get the same rows and scroll view, as the level board has no scroll view of its
    // own here.
    endless->BindRows(rows, scroll);
    level->BindRows(rows, scroll);
    if (grid) survival->Map_Survival()->SurvivalGrid = &grid->Grid;
    // The boards exist only once the holders' Awake has run, so binding must come after that. The
    // views and the grid are attached first, so the level manager receives boards that are ready
    // to draw.
    LevelManager::Instance().InitMapRoot(level->Map_NewClassic(), endless->Map_Classic(),
                                         endless->Map_Dynamic(), survival->Map_Survival(),
                                         endless->Map_Easy());
    PrepareBoardsAhead();
}

void PrepareBoardsAhead() {
    // The first game frame draws the board's panels and every digit: their textures are made in the spare
    // time of the menu's frames instead.
    engine::World* world = engine::World::Current();
    if (!world) return;
    // The level run's panel is made with its numbers as they are written (a new run's zeros), not as the
    // scene's placeholders, so that the first frame finds their font and textures ready.
    if (engine::Node* level = world->Find("/Map_NewClassic"))
        if (auto* holder = level->GetComponent<MapHolder>()) holder->ShowScore(0, 0, false);
    // A path that is not in the scene is skipped, so a scene without one of these objects still
    // prepares the rest.
    for (const char* path : {"/Map_Classic", "/Map_NewClassic", "/Map_Survival", "/BoardStar"})
        if (engine::Node* board = world->Find(path)) world->PrepareAhead(board);
    if (engine::Node* num = world->Find("/Map_Classic/Scroll View/Templates/NumItem/Num")) {
        // The digits are prepared at the size of the number inside the cell template, and not at
        // the size of their own pictures.
        const engine::Rect r = num->LocalRect();
        for (int n = 1; n <= 9; ++n) world->PrepareSpriteAhead(LevelConfig::SpriteOf(n), {r.w, r.h});
    }
}
