// Survival grid placement and the hand-off of cell items to the installed item pool.
#include "board/SurvivalGrid.h"

#include <vector>

#include "board/NumNode.h"

// Works out the grid's scale and each cell's centre, and passes item requests on to ItemPool,
// doing nothing when no pool is installed. Positions are offsets from the corner that Setup()
// stores, so it has to run before they are asked for.
float SurvivalGrid::ScaleForRatio(float q, float gridScale) {
    if (q >= 2.0f) return 1.0f;
    float scale = gridScale;
    // With gridScale 0.8 and q 1.8888889, halfway along the span, this adds 0.1 and gives 0.9.
    if (q > RATIO_16_9) scale += (q - RATIO_16_9) / RATIO_SPAN * (1.0f - gridScale);
    return scale;
}

void SurvivalGrid::Setup(float width, float height, float screenRatio) {
    _startPos = {NodeWidth / 2 - width / 2, NodeWidth / 2 - height / 2, 0};
    Scale = ScaleForRatio(screenRatio, GridScale);
}

GridPoint SurvivalGrid::GetPositionByIndex(NodeIndex index) const {
    // index.y is the column and moves x; index.x is the row and moves y.
    return {_startPos.x + NodeWidth * static_cast<float>(index.y),
            _startPos.y + NodeWidth * static_cast<float>(index.x), _startPos.z};
}

void SurvivalGrid::Init(const std::vector<NumNode*>& list) {
    for (NumNode* node : list) SpawnItem(node, true);
}

ICellView* SurvivalGrid::SpawnItem(NumNode* node, bool newOne) {
    if (!ItemPool || !node) return nullptr;
    return ItemPool->Spawn(node, newOne);
}

void SurvivalGrid::RecycleItem(ICellView* item) {
    if (ItemPool && item) ItemPool->Recycle(item);
}

void SurvivalGrid::RecycleAllItem() {
    if (ItemPool) ItemPool->RecycleAll();
}
