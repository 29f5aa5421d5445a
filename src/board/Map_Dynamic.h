// The Dynamic board: one random colour for all digits, every score multiplied by a persisted multiple, and
// the refresh (offered after enough deleted rows or two adds in a row without a pair) that raises the
// multiple, drops the crossed-out digits and shuffles the rest.
#pragma once

#include <memory>

#include "board/Map_Endless.h"

class RecordInt;
class PrefsBool;

class Map_Dynamic : public Map_Endless {
  public:
    Map_Dynamic();
    ~Map_Dynamic() override;

    std::unique_ptr<RecordInt> ScoreMultiple;
    std::unique_ptr<RecordInt> LevelUpCount;
    std::unique_ptr<RecordInt> DelLineCount;

    using Map_Endless::Init;
    void Init(const std::vector<int>& initParams, bool resetCurRecord) override;
    using Map_Endless::RemoveNodeRange;
    NodeVector* RemoveNodeRange(int startIndex, int count, bool delayRefreshUI) override;
    void InsertNodeRange(int startIndex, const NodeVector& nodelist) override;
    void DelLine(NodeIndex index) override;
    void SpawnNewNodes() override;
    bool IsFull() override;
    void ChangeScore(int score) override;
    void LevelStart() override;
    void CleanMap() override;
    bool ShowTip() override;
    NumNode* GetDefaultBoomCenter() override { return DefaultBoomCenterFromView(); }

    void RefreshColor(int startIndex);
    // Every digit of this board weighs 1: a node taken from the pool would otherwise keep the weight it had
    // on another board and score by chance.
    void SetColorByIndex(NumNode* node) {
        node->Score = 1;
        node->SetColor(_randomColor);
    }
    void RefreshScoreMultiple(int multiple);
    bool CanMapRefresh() const;

  protected:
    void InitMapSaver() override;

  private:
    void InitRefreshState();
    void CheckCanRefreshByDelLine();
    void CheckCanRefreshByNoMove();
    void SetCanRefresh(bool state);

    engine::Color _randomColor{1, 1, 1, 1};
    std::unique_ptr<PrefsBool> _canMapRefresh;
};
