// The board of rows of nine cells (Classic, Dynamic, Easy, tutorial): the eight-direction neighbour rule with
// skipping of crossed-out digits, merging, the bomb, row deletion, adding numbers, the hint and the win test.
#pragma once

#include "board/MapBase.h"

class IEndlessView;
namespace engine {
class ScrollRect;
}

class Map_Endless : public MapBase {
  public:
    engine::ScrollRect* scroll = nullptr;  // the board's scroll view, handed to the selection input

    using MapBase::Init;
    void Init(const std::vector<int>& initParams, bool resetCurRecord) override;
    bool ShowTip() override;
    void Boom(NumNode* node) override;
    void SpawnNewNodes() override;
    bool Judge(NumNode* node1, NumNode* node2) override;
    void Merge(NumNode* node1, NumNode* node2) override;
    void PreWarmNode(NodeIndex index) override;
    bool CheckLevelWin() override;
    void CheckLevelLose() override {}
    void LevelStart() override;

    virtual NodeVector* RemoveNodeRange(int count);
    virtual NodeVector* RemoveNodeRange(int startIndex, int count, bool delayRefreshUI);
    virtual void InsertNodeRange(int startIndex, const NodeVector& nodelist);
    virtual void AddNodeRange(const NodeVector& nodelist);
    virtual void SetNodeActive(NodeIndex index, bool active);
    virtual void DelLine(NodeIndex index);

    bool IsCanMerge();
    bool SetNodeActiveReturnEmpty(NodeIndex index, bool active);
    bool IsLineEmpty(NodeIndex index) const;

    // The neighbour rule, public for the selection input and tests; the caller owns the pooled list.
    NodeVector* GetNeighborList(NodeIndex index) { return GetNeighbors(index); }
    bool IsContinuousSpawnTwice() const { return _isContinuousSpawnTwice; }

    // The view of the rows in sight, handed in by the game screen (none in headless tests).
    void SetView(IEndlessView* view) { _view = view; }
    IEndlessView* View() const { return _view; }

  protected:
    void Update() override;
    NodeVector* GetNeighbors(NodeIndex index) override;
    void OnMapChange() override;

    // First pair in hint order for which pred(number1, number2) holds: the earliest node in reading order
    // with such a neighbour, and its first such neighbour in the order next, previous, below, above,
    // diagonals. One linear pass instead of a neighbour search per node.
    enum class PairKind { Rule, AddUp };  // JudgeNumber pairs; Easy's add-merge pairs (sum below ten)
    bool PairMatches(PairKind kind, int a, int b) {
        return kind == PairKind::Rule ? JudgeNumber(a, b) : a + b < 10;
    }
    bool FindFirstPair(PairKind kind, bool firstOnly, NumNode** first, NumNode** second);
    void MarkTip(NumNode* a, NumNode* b);

    // What the Classic, Dynamic and Easy boards tell their view (each a no-op without one).
    void InitUI();
    void RefreshUIGrid();
    void LocateTip();
    NumNode* DefaultBoomCenterFromView();
    void ShowLastNodeLater();
    // Removal with the view update: at once, or deferred to the next frame as a smooth row deletion.
    void RefreshAfterRemove(int startIndex, int removedCount, bool delayRefreshUI);

    int _continuousSpawnCount = 0;
    bool _isContinuousSpawnTwice = false;
    IEndlessView* _view = nullptr;

  private:
    std::vector<int> _diagDown, _diagUp;  // scratch of the hint pass, reused
};
