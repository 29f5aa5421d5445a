// The small stars scattered on the crossings of the board's grid lines. One star root decorates the
// endless boards' scrolling content and one the Survival grid; game flow shows the stars of the mode at every
// game start and tells of every add, so an endless board that grows gets stars on its new rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "foundation/GameTypes.h"
#include "foundation/RandomHelper.h"
#include "foundation/ServiceRegistry.h"

class BoardStarManager;

// The stars of one board: a container under the board's rectangle, decorated row line by row line.
class StarRoot {
  public:
    StarRoot(engine::Node* starRoot, engine::Node* parent, BoardStarManager* mgr, int minRow);

    engine::Node* Root = nullptr;
    // Distance between neighbouring grid lines: across the columns and down the rows.
    engine::Vec2 Step{60, 60};
    // Over the cells (the endless rows have open cells and thin row lines), or under them, just above the
    // sibling that draws the grid (the Survival tiles are opaque and the stars peek out between them).
    std::string DrawAfter;

    // Stars on every row line of the board as it is now (at least the minimum rows).
    void ShowStar();
    // Stars on the row lines the board has grown since.
    void UpdateMoreStar();
    // One or two stars on row line i, at random crossings.
    void SetOneLineStar(int i);
    void SetOneStar(int i, int j);
    void PlaceInDrawOrder();

    int CurRow() const { return _curRow; }
    int MinRow() const { return _minRow; }

  private:
    engine::Node* _parent = nullptr;
    int _minRow = 0;
    int _curRow = 0;
    int _curColumn = 9;
    BoardStarManager* _manager = nullptr;
};

class BoardStarManager : public engine::ComponentOf<BoardStarManager> {
  public:
    static constexpr int ENDLESS_MIN_ROW = 10;
    static constexpr int SURVIVAL_MIN_ROW = 12;
    static constexpr const char* ENDLESS_PARENT = "/Map_Classic/Scroll View/Viewport/Content";
    static constexpr const char* SURVIVAL_PARENT = "/Map_Survival/MapGrid";

    // The manager of the loaded theme scene; none while no scene is loaded.
    static BoardStarManager* Instance() { return s_instance; }

    // Set in the scene: one star image, the container of a board's stars, and the sprites of the atlas.
    engine::Node* StarItemTemplate = nullptr;
    engine::Node* StarRootTemplate = nullptr;
    std::vector<std::string> _starAtlas;
    // Grid spacing of the endless boards and of the Survival grid, and where the Survival stars start.
    engine::Vec2 EndlessStep{60, 60};
    engine::Vec2 SurvivalStep{60, 60};
    engine::Vec2 SurvivalRootPos{0.1f, -0.8f};
    // The Survival stars lie under the tiles, just above this child of the grid (empty: over everything).
    std::string SurvivalDrawAfter;

    BoardStarManager();
    BoardStarManager(const BoardStarManager& o);
    ~BoardStarManager() override;
    void RemapReferences(const engine::NodeMap& map) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowStars(EGameMode mode);
    void OnAddNumber();

    engine::Node* SpawnStarItem(engine::Node* parent);
    void RecycleStarItem(engine::Node* item);
    void RecycleAllStarItem();
    std::string GetRandomSprite();
    // Uniform in [minInclusive, maxInclusive], from the manager's own generator.
    int RandomRange(int minInclusive, int maxInclusive);
    void LoadStarRoot();
    void LoadSprites();

    StarRoot* EndlessStarRoot() const { return _endlessStarRoot.get(); }
    StarRoot* SurvivalStarRoot() const { return _survivalStarRoot.get(); }
    StarRoot* CurStarRoot() const { return _curStarRoot; }
    const std::vector<engine::Node*>& UsingItems() const { return _usingItems; }
    size_t NoUseCount() const { return _noUseItems.size(); }
    int CreatedCount() const { return _created; }

  private:
    static inline ContextSlot<BoardStarManager*> s_instance;
    Extend::RandomTool::RandomEngine Random;
    std::unique_ptr<StarRoot> _endlessStarRoot, _survivalStarRoot;
    EGameMode _curMode = EGameMode::Classic;
    StarRoot* _curStarRoot = nullptr;
    std::vector<std::string> _starSpts;
    std::vector<engine::Node*> _noUseItems;  // used as a stack
    std::vector<engine::Node*> _usingItems;
    int _created = 0;
};

void RegisterBoardStarComponents();
