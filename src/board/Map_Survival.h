// The Survival board: a grid of 12 rows by 9 columns in which numbers stack from row 0 up. A pair or a
// bombed block leaves the board and the numbers above fall; an add copies numbers into the lowest free
// cells; the board is won when empty and lost when more numbers are asked for while over half is filled.
#pragma once

#include <array>
#include <vector>

#include "board/MapBase.h"

class SurvivalGrid;

class Map_Survival : public MapBase {
  public:
    static constexpr int MAX_NODE_COUNT = 108;
    static constexpr int MAX_ROW = 12;
    static constexpr int MAX_COLUMN = 9;
    static constexpr int FULL_COUNT = MAX_NODE_COUNT / 2;  // more than this many numbers: an add loses
    static constexpr int REVIVE_DRAWS = 30;

    ::SurvivalGrid* SurvivalGrid = nullptr;  // the on-screen grid; none in headless play

    using MapBase::Init;
    void Init(const std::vector<int>& initParams, bool resetCurRecord) override;
    void LevelStart() override;
    void LevelRevive() override;
    void Boom(NumNode* node) override;
    void CheckLevelLose() override {}
    bool CheckLevelWin() override;
    bool IsFull() override { return static_cast<int>(NodeList.size()) > FULL_COUNT; }
    bool Judge(NumNode* node1, NumNode* node2) override;
    void Merge(NumNode* node1, NumNode* node2) override;
    void PreWarmNode(NodeIndex index) override;
    void SaveMap() override;
    bool ShowTip() override;
    void SpawnNewNodes() override;
    void CleanMap() override;
    NumNode* GetDefaultBoomCenter() override;
    size_t MaxSavedCells() const override { return MAX_NODE_COUNT; }
    // A changed digit (a swap, its undo) takes the colour of its new number.
    void ChangeNodeNumber(NumNode* node, int number, bool anim) override;

    // The neighbours of the node at `index`, cached until the board changes; the board owns the list.
    NodeVector* GetNeighbors(NodeIndex index) override;

    // One node on or off the board; on: a node already standing in its cell is pushed up first.
    void SetNodeActive(NumNode* node, bool active, bool newOne = false);
    // A set of nodes on or off, column by column, so each column shifts once per node in order.
    void InsertNodeList(const NodeVector& list, bool newOne);
    void DeleteNodeList(const NodeVector& list);

    // The node standing in a cell, or none (also for a cell outside the grid).
    NumNode* GetNode(NodeIndex index) const;
    static bool InGrid(NodeIndex index) {
        return index.x >= 0 && index.x < MAX_ROW && index.y >= 0 && index.y < MAX_COLUMN;
    }
    static int FlatIndex(NodeIndex index) { return MAX_COLUMN * index.x + index.y; }

  protected:
    float SetMapScale() override;
    void InitMapSaver() override;

  private:
    void SeparateList(const NodeVector& list);
    void ClearSeparateDic();
    void InsertNodesInOneColumn(NodeVector& list, bool newOne);
    void DeleteNodesInOneColumn(NodeVector& list);
    void ResetUpIndexByInsert(NodeIndex index);
    void ResetUpIndexByDelete(NodeIndex index);
    void MoveNode(NumNode* node, NodeIndex to);
    void InitUI();
    void CleanUI();
    void AddReadingNeighbors(NodeIndex index, NodeVector& out) const;
    void AddDiagonal(NodeIndex index, int dx, int dy, NodeVector& out) const;
    void SetNodeColor(NumNode* node) const;
    NumNode* NewNode(NodeIndex index, int number) const;
    void SortForSave();

    // Which node stands in which cell, by flat index 9 x row + column.
    std::array<NumNode*, MAX_NODE_COUNT> _nodeDic{};
    std::array<NodeVector, MAX_COLUMN> _separateColumns;
    NodeVector _emptyNeighbors;  // the answer for an empty cell; never filled
    NodeVector _scratch;
};
