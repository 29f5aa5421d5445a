// Main menu bindings; the side buttons open their screens by name.
#include "meta/MenuUI.h"

#include "engine/scene/Node.h"
#include "foundation/MDebug.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"

namespace {
// Finds the main menu's buttons by their path under the screen's root and makes the bottom row
// open screens. MenuUI::OnInitialize has to run the base version first, because that fills the
// pointers the listeners are attached to. A missing node and a node without a UIButton are logged
// alike and leave the pointer null.
UIButton* FindButton(engine::Node* root, const char* path) {
    engine::Node* n = root->Find(path);
    UIButton* b = n ? n->GetComponent<UIButton>() : nullptr;
    if (!b) MDebug::LogError(std::string("MenuUI: no button \"") + path + "\"");
    return b;
}
}  // namespace

void MenuUIBase::OnInitialize(engine::Node* uiRoot) {
    Btn_Classic = FindButton(uiRoot, "Modes/Classic");
    Btn_Dynamic = FindButton(uiRoot, "Modes/Dynamic");
    Btn_Easy = FindButton(uiRoot, "Modes/Easy");
    Btn_Survival = FindButton(uiRoot, "Modes/Survival");
    Btn_Rank = FindButton(uiRoot, "Bottom/Rank");
    Btn_Setting = FindButton(uiRoot, "Bottom/Setting");
    Btn_LeaderBoard = FindButton(uiRoot, "Bottom/LeaderBoard");
    Btn_Achieve = FindButton(uiRoot, "Bottom/Achieve");
}

void MenuUI::OnInitialize(engine::Node* uiRoot) {
    MenuUIBase::OnInitialize(uiRoot);
    auto open = [](UIButton* b, const char* screen) {
        // The click comes after this method has returned, so the name is captured by value; it
        // points at a string literal, which outlives the screen.
        if (b) b->onClick.AddListener([screen] { UIManager::Instance()->ShowGameUI(screen); });
    };
    open(Btn_Rank, "StatisticsUI");
    open(Btn_Setting, "SettingUI");
    open(Btn_LeaderBoard, "LeaderBoardUI");
    open(Btn_Achieve, "AchievementUI");
    // The mode buttons call GameManager.SetGameMode once the game flow manager is built.
}
