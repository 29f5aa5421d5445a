// The level-win screen of the Classic run: the level reached, then the level's awards fly to their buttons.
#include "gameplay/screen/LevelWinUI.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/TextFormatter.h"
#include "foundation/config/ConfigRecords.h"
#include "gameplay/GameManager.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

void LevelWinUIBase::OnInitialize(engine::Node*) {
    Txt_Level = Bind<engine::Text>("Level");
    Gobj_AwardPoint = Bind("AwardPoint");
}

void LevelWinUI::OnInitialize(engine::Node* uiRoot) {
    LevelWinUIBase::OnInitialize(uiRoot);
    _animator = uiRoot->GetComponent<engine::Animator>();
    if (_animator)
        _animator->onStateFinished.AddListener([this](const std::string& state) {
            if (state == SHOW_STATE) ShowAward();
        });
}

void LevelWinUI::OnShow(const UIParams&) {
    // The level is raised two frames after this screen opens, so the next level is LevelID + 1.
    const int next = GameManager::Instance().LevelID.Value() + 1;
    SetText(Txt_Level, StringFormatter::Format(Text(5002), next));
    if (_animator) _animator->Play(SHOW_STATE);
}

void LevelWinUI::ShowAward() {
    const LevelData* config = GameManager::Instance().CurLvConfig;
    if (!config || !config->Awards) return;
    engine::Node* from = Gobj_AwardPoint ? Gobj_AwardPoint : _uiRoot;
    for (const ShopDataItem& item : *config->Awards)
        CommonFunction::FlyProps(from, item.proptype, item.num, "get", "ingame_levelwin");
}
