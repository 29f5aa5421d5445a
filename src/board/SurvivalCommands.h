// The Survival board's commands: a pair taken off, new numbers put on, and the bomb's block taken off; each
// puts the board back exactly on undo. Nodes off the board belong to the command that took them off.
#pragma once

#include <random>

#include "board/MapCommands.h"

class Map_Survival;
class ICellView;

class CmdMergeDelete : public MapCmdBase {
  public:
    CmdMergeDelete* Init(NumNode* node1, NumNode* node2);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    NodeVector* _nodes = nullptr;
    int _score = 0;
    Map_Survival* _map = nullptr;
    bool _nodesOff = false;  // done and not undone: the pair is off the board and ours
};

class CmdInsertNodes_Survival : public MapCmdBase {
  public:
    CmdInsertNodes_Survival();
    // Takes ownership of nodeList (a pooled list) and, until they are on the board, of its nodes.
    CmdInsertNodes_Survival* Init(NodeVector* nodeList);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    NodeVector* _nodes = nullptr;
    Map_Survival* _map = nullptr;
    std::mt19937 _random;
    bool _nodesOn = false;
};

class CmdBoomDelete : public MapCmdBase {
  public:
    // Takes ownership of nodeList (a pooled list).
    CmdBoomDelete* Init(NodeVector* nodeList, NumNode* centerNode);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    NodeVector* _nodes = nullptr;
    int _score = 0;
    Map_Survival* _map = nullptr;
    ICellView* _center = nullptr;
    bool _nodesOff = false;
};
