// The Classic boards: Map_Classic colours digits and sets their score weight by row band and binds the row
// view; Map_NewClassic is the level run actually played, with a limited number of adds per board and a
// dead-end check after every change.
#pragma once

#include "board/Map_Endless.h"

class Map_Classic : public Map_Endless {
  public:
    using Map_Endless::Init;
    void Init(const std::vector<int>& initParams, bool resetCurRecord) override;
    using Map_Endless::RemoveNodeRange;
    NodeVector* RemoveNodeRange(int startIndex, int count, bool delayRefreshUI) override;
    void InsertNodeRange(int startIndex, const NodeVector& nodelist) override;
    bool IsFull() override;
    void LevelStart() override;
    void CleanMap() override;
    bool ShowTip() override;
    void SpawnNewNodes() override;
    NumNode* GetDefaultBoomCenter() override { return DefaultBoomCenterFromView(); }

    void RefreshColor();
    static void SetColorByIndex(NumNode* node);
    // Score weight and colour index of a row (0-based), by row band.
    static void RowBand(int row, int* score, int* colorIndex);

  protected:
    void InitMapSaver() override;
};

// The display of the level run (level label, score, best score); absent in tests.
class INewClassicPanel {
  public:
    virtual ~INewClassicPanel() = default;
    virtual void ShowLevel(const std::string& levelText) = 0;
    virtual void ShowScore(int curScore, int bestScore, bool cupShown) = 0;
    virtual void PlayHighScoreEffect() = 0;
};

class Map_NewClassic : public Map_Classic {
  public:
    INewClassicPanel* Panel = nullptr;

    using Map_Classic::Init;
    void Init(const std::vector<int>& initParams, bool resetCurRecord) override;
    bool IsFull() override;
    void ChangeScore(int score) override;
    void LevelStart() override;

  protected:
    void OnMapChange() override;

  private:
    void ShowScoreNew();
    void ShowScore() { ShowScoreNew(); }
    void CheckFailed();
    // One dead end is reported once: every board change schedules its own check, so a final merge would
    // otherwise end the run several times over.
    bool _deadEndReported = false;
};
