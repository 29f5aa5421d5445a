// Screen placement of the Survival grid: the grid's scale for the screen's shape, the centre of every cell
// in the grid's local space (rows go up, columns go right), and the pool of cell items. The items
// themselves are drawn by the game screen's cell views, which plug in through ISurvivalItemPool.
#pragma once

#include "board/BoardViews.h"
#include "board/NodeIndex.h"

class NumNode;

struct GridPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Makes, binds and takes back the cell items of the grid (absent in headless play: nodes then have no view).
class ISurvivalItemPool {
  public:
    virtual ~ISurvivalItemPool() = default;
    // A visible item bound to the node; newOne: it drops into place instead of appearing there.
    virtual ICellView* Spawn(NumNode* node, bool newOne) = 0;
    virtual void Recycle(ICellView* item) = 0;  // unbinds and hides
    virtual void RecycleAll() = 0;
};

class SurvivalGrid {
  public:
    static constexpr float RATIO_16_9 = 1.7777778f;
    static constexpr float RATIO_SPAN = 0.22222221f;  // from 16:9 up to 2:1

    float NodeWidth = 0;  // cell pitch in layout units (set in the scene)
    float GridScale = 1;  // the grid's scale on a 16:9 screen (set in the scene)
    float Scale = 1;      // the scale in use
    ISurvivalItemPool* ItemPool = nullptr;

    // At creation: the grid's rectangle (width, height), and the screen's height-to-width ratio.
    void Setup(float width, float height, float screenRatio);
    // 1 from 2:1 up, GridScale up to 16:9, linear in between.
    static float ScaleForRatio(float screenRatio, float gridScale);

    GridPoint StartPos() const { return _startPos; }
    GridPoint GetPositionByIndex(NodeIndex index) const;

    void Init(const std::vector<NumNode*>& list);
    ICellView* SpawnItem(NumNode* node, bool newOne);
    void RecycleItem(ICellView* item);
    void RecycleAllItem();

  private:
    GridPoint _startPos;
};
