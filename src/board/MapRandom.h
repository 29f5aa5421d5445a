// Number generation for new boards of 27 digits: the adaptive difficulty (MapRandomManager), the plain draw
// from a fixed pool (MapRandomHandler) and the generator that plants a chosen number of pairs in a board
// that otherwise has none (MapRandomNoMerge).
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "foundation/Singleton.h"

class PrefsInt;

class MapRandomNoMerge {
  public:
    static constexpr int NUMBER_COUNT = 27;

    MapRandomNoMerge();
    // The board buffer, overwritten by the next call.
    const std::vector<int>& GetRamdomMap(int mergeCount);
    void Seed(uint32_t seed) { _random.seed(seed); }
    // Pairs actually planted by the last call (fewer than asked when the free cells ran out).
    const std::vector<std::pair<int, int>>& LastPlantedPairs() const { return _planted; }

  private:
    int Draw(int minInclusive, int maxInclusive) {
        return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(_random);
    }
    void FillShuffled();
    void PlaceAvoiding(int cell);
    void AddAvoid(int cell);
    void AddAvoid(int row, int col);

    std::mt19937 _random;
    int _numberArr[5] = {1, 2, 3, 4, 5};
    std::vector<int> _numbers;
    std::vector<int> _tmpFourNums;
    std::vector<int> _randomArrNums;
    std::vector<bool> _free;
    std::vector<std::pair<int, int>> _planted;
};

class MapRandomHandler {
  public:
    // canMergeCount < 0: a plain draw; otherwise a board whose only pairs are canMergeCount planted ones.
    static const std::vector<int>& GetRamdomMap(int canMergeCount);
    static MapRandomNoMerge& NoMergeGenerator();
};

class MapRandomManager : public Singleton<MapRandomManager> {
  public:
    ~MapRandomManager() override;
    void Initialize() override;
    const std::vector<int>& GetRamdomMap();
    void GameWin();
    int StartGameCount() const;
    int ContinuousResult() const;

  private:
    friend class Singleton<MapRandomManager>;
    MapRandomManager();
    std::unique_ptr<PrefsInt> _startGameCount;
    std::unique_ptr<PrefsInt> _continuousResult;
};
