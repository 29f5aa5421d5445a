// The abstract board every mode plays on: the node list, the hint pair, the change-and-save cycle (a change
// marks the board dirty, the next frame saves once), score entry, undo, swap, number change and level hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/MapSaver.h"
#include "board/NumNode.h"
#include "foundation/Callback.h"

using NodeVector = std::vector<NumNode*>;

// A node list from the shared pool, always empty: the board does not rely on a recycle action having
// emptied it.
NodeVector* SpawnNodeList();

class MapBase {
  public:
    MapBase();
    virtual ~MapBase();
    MapBase(const MapBase&) = delete;
    MapBase& operator=(const MapBase&) = delete;

    // Engine lifecycle: creation (after construction) and start.
    void Awake() { InitMapSaver(); }
    void Start() { MapScale = SetMapScale(); }
    // Runs the engine's per-frame entry.
    void Tick() { Update(); }

    ::MapSaver* GetMapSaver() const { return _mapSaver.get(); }
    float MapScale = 1.0f;
    bool MapGroupVisible = false;  // the display group ShowMap switches

    NodeVector TipList;
    NodeVector NodeList;

    void AddMapChangeListener(const Callback<>& cb) { _onMapChangeEvent.push_back(cb); }
    void RemoveMapChangeListener(const Callback<>& cb);

    virtual void Init();
    virtual void Init(const std::string& initParams, bool resetCurRecord);
    // Builds the board from its saved text; false (the board left empty, one line logged) when that text
    // is damaged, so the caller starts a new board over it.
    bool InitFromSave();
    // Reads a saved board: comma-separated digits, negative when crossed out, 0 for an empty cell, at most
    // maxCells of them. False with the reason for anything else (a word, 1.5, 12, a NUL, too many cells).
    static bool ReadSavedBoard(std::string_view text, size_t maxCells, std::vector<int>& cells,
                               std::string& why);
    // No reachable board of this mode is larger: a saved one that is has been damaged.
    virtual size_t MaxSavedCells() const;
    virtual void Init(const std::vector<int>& initParams, bool resetCurRecord) = 0;
    virtual void ShowMap(bool state) { MapGroupVisible = state; }
    virtual bool ShowTip() = 0;
    virtual void ClearTip();
    virtual NumNode* GetDefaultBoomCenter() = 0;
    virtual void Boom(NumNode* node) = 0;
    virtual void Undo();
    virtual void SpawnNewNodes() = 0;
    virtual bool Judge(NumNode* node1, NumNode* node2) = 0;
    virtual void Merge(NumNode* node1, NumNode* node2) = 0;
    virtual void PreWarmNode(NodeIndex index) = 0;
    virtual void SaveMap();
    virtual bool IsFull() = 0;
    virtual bool CheckLevelWin() = 0;
    virtual void CheckLevelLose() = 0;
    virtual void CleanMap();
    virtual void LevelStart();
    virtual void LevelSuccess();
    virtual void LevelExit();
    virtual void LevelFailed();
    virtual void LevelRevive();
    virtual void ChangeScore(int score);
    virtual void SwapNodeNumber(NumNode* node1, NumNode* node2);
    virtual void ChangeNodeNumber(NumNode* node, int number, bool anim);

    bool IsSaveDue() const { return _saveMap; }
    // Lives as long as the game now on this board: renewed whenever the board is cleaned or rebuilt, and gone
    // with the board object. Work that lands later (a number still flying) holds it weakly and changes
    // nothing once it has expired.
    std::weak_ptr<const void> GameToken() const { return _gameToken; }

  protected:
    virtual float SetMapScale() { return 1.0f; }
    virtual void Update();
    virtual void InitMapSaver() = 0;
    virtual NodeVector* GetNeighbors(NodeIndex index) = 0;
    virtual void OnMapChange();
    virtual void ClearNeighbors();
    virtual bool JudgeNumber(int num1, int num2) { return num1 + num2 == 10 || num1 == num2; }

    void SetMapSaver(std::unique_ptr<::MapSaver> saver) { _mapSaver = std::move(saver); }
    // Runs fn once, `frames` frames from now, unless the board is gone by then.
    void ScheduleFrames(uint32_t frames, std::string_view tag, std::function<void()> fn);
    void AddDelayCallback(std::function<void()> cb) { _delayCallback.push_back(std::move(cb)); }
    void RunDelayCallbacks();
    void RenewGameToken() { _gameToken = std::make_shared<int>(0); }

    std::unordered_map<NodeIndex, NodeVector*> _neighborRecord;
    bool _saveMap = false;
    std::vector<std::function<void()>> _delayCallback;

  private:
    std::unique_ptr<::MapSaver> _mapSaver;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::shared_ptr<const void> _gameToken = std::make_shared<int>(0);
    std::vector<Callback<>> _onMapChangeEvent;
};
