// The board objects of a theme's scene: MapHolder owns the boards that live on "/Map_Classic",
// "/Map_NewClassic" and "/Map_Survival" and runs their frames; BoardRowView is the row view the endless
// boards draw through (the recycling grid on the classic scroll view); SurvivalGridView makes the column
// board's cells; SurvivalBgFixed sizes its background. BindBoardScene hands the boards to the level manager.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardViews.h"
#include "board/Map_Classic.h"
#include "board/SurvivalGrid.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "gameplay/view/EndlessBoardView.h"

class Map_Dynamic;
class Map_Easy;
class Map_Survival;
class UIDynamic;
class NumItem;
class NumItem_Survival;
namespace engine {
class CanvasGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

class BoardRowView : public engine::ComponentOf<BoardRowView>, public IRowView {
  public:
    BoardRowView() = default;
    BoardRowView(const BoardRowView& o) : ComponentOf(o) {}

    UIDynamic* Grid() const { return _grid; }
    engine::ScrollRect* Scroll() const;

    void Awake() override;
    void SetViewCount(int lines) override;
    void SetItemCallbacks(std::function<void(ICellView*, int)> updateItem,
                          std::function<void(ICellView*, int)> collectItem) override;
    float ViewportHeight() const override;
    void Init(int dataCount) override;
    void SetIndexInSightSmoothly(int dataIndex, float duration) override;
    void DeleteLineSmoothly(int startDataIndex, int count, float duration, float delay) override;
    std::vector<int> LiveDataIndexes() const override;
    void BindItem(ICellView* view, NumNode* node) override;
    void UnbindItem(ICellView* view) override;

  private:
    UIDynamic* _grid = nullptr;
};

// Makes, places and takes back the column board's cells from the template child "NumPref".
class SurvivalGridView : public engine::ComponentOf<SurvivalGridView>, public ISurvivalItemPool {
  public:
    SurvivalGridView() = default;
    SurvivalGridView(const SurvivalGridView& o)
        : ComponentOf(o), NodeWidth(o.NodeWidth), GridScale(o.GridScale) {}

    float NodeWidth = 72;
    float GridScale = 1;
    ::SurvivalGrid Grid;

    void Awake() override;
    // A resized window changes the screen's shape: the grid takes the scale for the new shape.
    void LateUpdate() override;
    ICellView* Spawn(NumNode* node, bool newOne) override;
    void Recycle(ICellView* item) override;
    void RecycleAll() override;
    int LiveCount() const { return static_cast<int>(_live.size()); }

  private:
    float ScreenRatio() const;
    engine::Node* _template = nullptr;
    float _ratio = 0;
    std::vector<NumItem_Survival*> _live;
    std::deque<NumItem_Survival*> _spare;
};

// The column board's background: as wide as its anchors, as tall as the grid's frame plus a margin.
class SurvivalBgFixed : public engine::ComponentOf<SurvivalBgFixed> {
  public:
    static constexpr float MARGIN = 27.0f;
    engine::Node* Img_BG = nullptr;
    engine::Node* Img_GridBG = nullptr;
    engine::Node* RTrans_Parent = nullptr;
    void Start() override;
    // Follows the grid when its scale changes (a resized window).
    void LateUpdate() override;
    void RemapReferences(const engine::NodeMap& map) override {
        Remap(Img_BG, map);
        Remap(Img_GridBG, map);
        Remap(RTrans_Parent, map);
    }

  private:
    void Fit();
    engine::Rect _fittedFrame{-1, -1, -1, -1};
};

// Owns the boards of one board object of the scene and runs their frames; the object is seen only while
// one of its boards is shown (its canvas group follows the board's display flag).
class MapHolder : public engine::ComponentOf<MapHolder>, public INewClassicPanel {
  public:
    enum class Kind { Endless, NewClassic, Survival };
    Kind kind = Kind::Endless;

    MapHolder();
    MapHolder(const MapHolder& o);
    ~MapHolder() override;

    ::Map_Classic* Map_Classic() const { return _classic.get(); }
    ::Map_Dynamic* Map_Dynamic() const { return _dynamic.get(); }
    ::Map_Easy* Map_Easy() const { return _easy.get(); }
    ::Map_NewClassic* Map_NewClassic() const { return _newClassic.get(); }
    ::Map_Survival* Map_Survival() const { return _survival.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Hands the endless boards a view over the row view and the scroll view they sit in.
    void BindRows(IRowView* rows, engine::ScrollRect* scroll);

    // The level run's panel
    void ShowLevel(const std::string& levelText) override;
    void ShowScore(int curScore, int bestScore, bool cupShown) override;
    void PlayHighScoreEffect() override;

  private:
    std::vector<MapBase*> Boards() const;
    void SyncVisibility();
    std::unique_ptr<::Map_Classic> _classic;
    std::unique_ptr<::Map_Dynamic> _dynamic;
    std::unique_ptr<::Map_Easy> _easy;
    std::unique_ptr<::Map_NewClassic> _newClassic;
    std::unique_ptr<::Map_Survival> _survival;
    std::vector<std::unique_ptr<EndlessBoardView>> _views;
    engine::CanvasGroup* _group = nullptr;
    int _shown = -1;
};

void RegisterBoardComponents();
// Finds the board objects of the loaded theme scene, binds views, scroll view and grid to the boards and
// hands them to the level manager (after every theme load).
void BindBoardScene();
// Queues the boards' pictures and the digits to be drawn into textures ahead of the first game frame.
void PrepareBoardsAhead();
