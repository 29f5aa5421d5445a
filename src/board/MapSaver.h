// Per-mode records of a board: the game in progress (digits, score, time, steps without each prop) and the
// mode's lifetime statistics, each written to the preference store under "{mode}_key_{name}" when it changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ClampedInt.h"
#include "foundation/GameTypes.h"
#include "foundation/Scheduler.h"

class NumNode;

template <class T>
class StatisticItemLv {
  public:
    virtual ~StatisticItemLv() = default;
    const T& Value() const { return _value; }
    virtual void SetValue(T v) = 0;
    virtual void Clear() = 0;
    // Reads the value again from the store (which someone else emptied or changed).
    virtual void Reload() = 0;
    const std::string& Key() const { return _key; }

  protected:
    StatisticItemLv(std::string_view name, EGameMode mode) {
        _key.append(ToString(mode)).append("_key_").append(name);
    }
    T _value{};
    std::string _key;
};

class StatisticItemInt : public StatisticItemLv<int> {
  public:
    StatisticItemInt(std::string_view name, EGameMode mode);
    void SetValue(int v) override;
    void Clear() override { SetValue(0); }
    void Reload() override;
    void Add(int d) { SetValue(AddClamped(_value, d)); }
};

class StatisticItemStr : public StatisticItemLv<std::string> {
  public:
    StatisticItemStr(std::string_view name, EGameMode mode);
    void SetValue(std::string v) override;
    void Clear() override { SetValue(std::string()); }
    void Reload() override;
};

// The board text, kept whole in memory and written in pieces: a board of more than a few rows is stored as
// pieces of four rows under "<key>.<n>" with "@<count>" under the key itself, and a move rewrites only the
// pieces it changed. A text of one piece stays whole under the key, and saves written whole load as before.
// A piece is short enough to sit in its database page, with no overflow page to rewrite alongside.
class BoardTextItem : public StatisticItemStr {
  public:
    static constexpr int kPieceCells = 36;  // four rows of nine
    BoardTextItem(std::string_view name, EGameMode mode);
    void SetValue(std::string v) override;
    // The text and the pieces it is stored in, as the store holds them now.
    void Reload() override;

  private:
    std::string PieceKey(size_t n) const { return _key + "." + std::to_string(n); }
    // The pieces text is stored in, given the pieces stored now (none: stored whole).
    std::vector<std::string> Repiece(const std::string& text) const;
    std::vector<std::string> _pieces;  // as stored; empty while the text is stored whole
};

class StatisticData {
  public:
    explicit StatisticData(EGameMode mode);
    void Reload();
    StatisticItemInt WinGameCount, BestScore, BestTimer, TotalTimer, TotalMerge, TotalDelLine;
    StatisticItemInt MaxStepWhitoutTip, MaxStepWhitoutUndo, MaxStepWhitoutBomb, MaxStepWhitoutSwap;
};

class MapSaver {
  public:
    explicit MapSaver(EGameMode mode);
    virtual ~MapSaver();
    MapSaver(const MapSaver&) = delete;
    MapSaver& operator=(const MapSaver&) = delete;

    StatisticItemInt CurTimer, CurScore;
    BoardTextItem CurNodeList;
    StatisticItemInt CurSetpWithoutTip, CurSetpWithoutUndo, CurSetpWithoutBomb, CurSetpWithoutSwap;
    ::StatisticData StatisticData;
    EGameMode GameMode;

    // Every record read again from the store: after the store was emptied (the account deleted) the saver
    // holds no game to continue and writes nothing of the old one back.
    void Reload();
    virtual void ResetCurrentRecords(const std::vector<NumNode*>& nodelist);
    virtual void SaveNodeList(const std::vector<NumNode*>& nodelist);
    virtual void ChangeScore(int score);
    virtual void LevelStart();
    virtual void LevelSuccess();
    virtual void LevelFailed();
    virtual void LevelExit();
    virtual void UseTip() { CurSetpWithoutTip.SetValue(0); }
    virtual void UseUndo() { CurSetpWithoutUndo.SetValue(0); }
    virtual void UseBomb() { CurSetpWithoutBomb.SetValue(0); }
    virtual void UseSwap() { CurSetpWithoutSwap.SetValue(0); }
    virtual void DoMerge(bool isDo);
    virtual void DoDelLine(bool isDo) { StatisticData.TotalDelLine.Add(isDo ? 1 : -1); }

    bool IsMapEmpty() const { return CurNodeList.Value().empty(); }

    // The board text: one signed entry per position up to the last node (0 where no node is).
    static void WriteNodeList(const std::vector<NumNode*>& nodelist, std::string& out);

  protected:
    void ClearCurData();

  private:
    void UpdateTimer();
    OnScheduler TimerCallback();
    std::string _stringBuilder;
};

// The tutorial's keeper: keeps no game, no score and no statistics.
class MapSaver_None : public MapSaver {
  public:
    explicit MapSaver_None(EGameMode mode) : MapSaver(mode) {}
    void ChangeScore(int) override {}
    void DoDelLine(bool) override {}
    void DoMerge(bool) override {}
    void LevelExit() override {}
    void LevelFailed() override {}
    void LevelStart() override {}
    void LevelSuccess() override {}
    void ResetCurrentRecords(const std::vector<NumNode*>&) override {}
    void SaveNodeList(const std::vector<NumNode*>&) override {}
    void UseTip() override {}
    void UseUndo() override {}
};
