// The Easy board: the classic board with a wider pair rule. Two neighbours whose sum is below ten may also
// be taken: the first is crossed out and added into the second.
#pragma once

#include "board/Map_Endless.h"

class Map_Easy : public Map_Endless {
public:
    using Map_Endless::Init;
    void Init(const std::vector<int>& initParams, bool resetCurRecord) override;
    using Map_Endless::RemoveNodeRange;
    NodeVector* RemoveNodeRange(int startIndex, int count, bool delayRefreshUI) override;
    void InsertNodeRange(int startIndex, const NodeVector& nodelist) override;
    bool IsFull() override;
    void LevelStart() override;
    void CleanMap() override;
    void SpawnNewNodes() override;
    NumNode* GetDefaultBoomCenter() override { return DefaultBoomCenterFromView(); }
    bool Judge(NumNode* node1, NumNode* node2) override;
    void Merge(NumNode* node1, NumNode* node2) override;
    bool ShowTip() override;

    using Map_Endless::ChangeNodeNumber;
    // The add-merge's number change: not animated, always raises the node's number callback.
    void ChangeNodeNumber(NumNode* node, int number);
    void RefreshColor();

protected:
    void InitMapSaver() override;
};
