// The tutorial board: a Classic endless board that plays an authored script. In the scripted phase each step
// deals a small board and accepts only the scripted pairs, in order, pointing at each with the finger one
// second after the previous merge; after the last step a free board is cleared under the ordinary rules, and
// clearing it opens the tutorial's win screen. It keeps no records and scores nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/Map_Classic.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

// A tip shown before the merge at MergeIndex of its step (text ids of the title and the content).
struct MergeTip {
    int MergeIndex = 0;
    int TitleID = 0;
    int ContentID = 0;
};

// One guided step: its board (9 numbers a row, negative = crossed out), the merges to make in order (flat
// cell indices, 9 x row + column), the finger's animation state for each merge and the tips.
struct TeachMergeStep {
    std::vector<int> Nums;
    std::vector<std::array<int, 2>> MergeList;
    std::vector<std::string> MergeFingerAnim;
    std::vector<MergeTip> TipList;
};

enum class EBtnType { Add = 0, Tip = 1, Undo = 2 };

// A prop lesson (authored with the script; the tutorial as played does not run them).
struct TeachPropStep {
    EBtnType Button = EBtnType::Tip;
    int TipTitleID = 0;
    int TipContentID = 0;
    std::vector<std::array<int, 2>> MergeList;
    bool UseProp = false;
};

// The closing texts the overlay pages through with its Next button.
struct TeachContentStep {
    std::vector<MergeTip> TipList;
};

// The free final board and the texts shown over it.
struct TeachWinStep {
    std::vector<int> Nums;
    int TipTitleID = 0;
    int TipContentID = 0;
};

struct TutorialConfig {
    std::vector<TeachMergeStep> MergeTutorial;
    std::vector<int> PropTutorialNums;
    std::vector<TeachPropStep> PropTutorial;
    TeachContentStep ContentTutorial;
    TeachWinStep WinStep;
};

class Map_Tutorial : public Map_Classic {
  public:
    static constexpr bool USE_NEW_GUIDE = true;
    static constexpr float TIP_DELAY = 1.0f;  // seconds from a merge to the finger on the next one

    TutorialConfig Config;
    engine::Animator* Anim_GuideFinger = nullptr;
    engine::Node* Img_GuideFinger = nullptr;

    ~Map_Tutorial() override;

    void StartTutorial();
    void DoNextStep();
    void ToNextMerge();
    void ResetMap(const std::vector<int>& initParams);
    void UseTip();
    void UseUndo();
    void UseAdd();
    void ShowTipDelay();
    void MapStepFinish();

    bool ShowTip() override;
    bool Judge(NumNode* node1, NumNode* node2) override;
    void Merge(NumNode* node1, NumNode* node2) override;
    void ChangeScore(int score) override { (void)score; }
    NumNode* GetDefaultBoomCenter() override { return nullptr; }
    bool CheckLevelWin() override;

    // Where the script stands (the overlay and tests read it).
    bool IsScripted() const { return _useFixedJudge; }
    int StepMerge() const { return _stepMerge; }
    int CurMerge() const { return _curMerge; }
    // The pair the script waits for; null in the free phase or between steps.
    const std::array<int, 2>* ExpectedMerge() const;
    bool IsTipPending() const { return _tipPending; }

  protected:
    void InitMapSaver() override;

  private:
    void HideFinger();
    void CancelTipDelay();
    void ScheduleTipDelay();

    int _stepMerge = 0;
    int _stepBtn = 0;
    const TeachMergeStep* _curMergeStep = nullptr;
    const TeachPropStep* _curPropStep = nullptr;
    int _curMerge = -1;
    std::vector<std::array<int, 2>> _curMergeList;
    std::vector<std::string> _curFingerAnimList;
    std::vector<MergeTip> _curTipeList;
    bool _canMerge = true;
    bool _useFixedJudge = true;
    bool _tipPending = false;
};
