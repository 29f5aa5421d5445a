// Every board change as a command on an undo stack. Manual commands are the player's actions; automatic
// ones (row deletions) are undone together with the manual command that caused them.
#pragma once

#include <random>
#include <vector>

#include "board/MapBase.h"
#include "foundation/Singleton.h"

class Map_Endless;
class Map_Easy;
class MapCmdManager;
class IFlyTween;
class ICellView;

class IMapCommand {
  public:
    virtual ~IMapCommand() = default;
    virtual void Do() = 0;
    virtual void Undo() = 0;
    virtual void Recycle() = 0;
};

class MapCmdBase : public IMapCommand {
  public:
    bool IsManual = true;

  protected:
    // The manager is looked up on use: pooled commands outlive a manager that tests re-create.
    static MapCmdManager& CmdManager();
};

class MapCmdManager : public Singleton<MapCmdManager> {
  public:
    MapBase* CurMap = nullptr;

    void DoCommand(MapCmdBase* cmd);
    void UndoLastCommand();
    void Clear();
    size_t CommandCount() const { return _cmdRecord.size(); }
    // A game starts (the game manager calls this): nothing to undo, the commands act on the current board.
    void StartGame();

    ~MapCmdManager() override;

  private:
    friend class Singleton<MapCmdManager>;
    MapCmdManager() = default;
    std::vector<MapCmdBase*> _cmdRecord;
};

class CmdMergeInactive : public MapCmdBase {
  public:
    CmdMergeInactive* Init(NumNode* node1, NumNode* node2);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    NumNode* _node1 = nullptr;
    NumNode* _node2 = nullptr;
    int _score = 0;
    Map_Endless* _map = nullptr;
};

class CmdMergeAdd : public MapCmdBase {
  public:
    CmdMergeAdd* Init(NumNode* node1, NumNode* node2);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    NumNode* _node1 = nullptr;
    NumNode* _node2 = nullptr;
    int _score = 0;
    int _oldNumber = 0;
    int _newNumber = 0;
    IFlyTween* _flyTweener = nullptr;
    Map_Easy* _map = nullptr;
    bool _scoreAwarded = false;  // the row bonus is paid only when the crossed-out cell was on screen
};

class CmdDeleteLine : public MapCmdBase {
  public:
    CmdDeleteLine* Init(int startIndex);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    int _startIndex = 0;
    NodeVector* _removeList = nullptr;  // owned until undone or recycled
    Map_Endless* _map = nullptr;
};

class CmdCopyActiveNodeToEnd : public MapCmdBase {
  public:
    CmdCopyActiveNodeToEnd();
    CmdCopyActiveNodeToEnd* Init(NodeVector* curList);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    NodeVector* _curList = nullptr;
    int _spawnCount = 0;
    Map_Endless* _map = nullptr;
    std::mt19937 _random;
};

class CmdSwapNumber : public MapCmdBase {
  public:
    CmdSwapNumber* Init(NumNode* node1, NumNode* node2);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    NumNode* _node1 = nullptr;
    NumNode* _node2 = nullptr;
};

class CmdBoomInactive : public MapCmdBase {
  public:
    // Takes ownership of nodeList (a pooled list).
    CmdBoomInactive* Init(NodeVector* nodeList, NumNode* centerNode);
    void Do() override;
    void Undo() override;
    void Recycle() override;

  private:
    NodeVector* _nodeList = nullptr;
    int _score = 0;
    Map_Endless* _map = nullptr;
    ICellView* _center = nullptr;
};
