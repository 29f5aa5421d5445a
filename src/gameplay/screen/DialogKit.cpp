// The dialogs' shared helpers.
#include "gameplay/screen/DialogKit.h"

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/SoundManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/Main.h"

void DialogAdverts::Request(std::string_view placement, std::function<void()> onReward) {
    if (ShowRewarded) {
        ShowRewarded(placement, std::move(onReward));
        return;
    }
    if (onReward) onReward();
}

namespace dialog {

void OnClick(UIButton* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
}

void SetText(engine::Text* t, std::string s) {
    if (t) t->SetText(std::move(s));
}

void Show(engine::Node* n, bool show) {
    if (n) n->SetActive(show);
}

void Close(const char* name) {
    ScreenCalls::CloseUI(name);
}

std::string Text(int id) {
    return ConfigManger::Instance().GetTextContent(id);
}

void PlaySound(std::string_view name) {
    SoundManager::Instance().PlayOneShot(name, 1);
}

void PushBack(bool& pushed, std::function<void()> action) {
    if (!Main::HasInstance()) return;
    Main::Instance()->AddKeyEscapeEvt(std::move(action));
    pushed = true;
}

void PopBack(bool& pushed) {
    if (!pushed) return;
    pushed = false;
    if (Main::HasInstance()) Main::Instance()->RemoveTopKeyEscapeEvt();
}

EGameMode CurMode() {
    return LevelManager::Instance().GameMode;
}

int CurMapTimer() {
    MapBase* map = LevelManager::Instance().CurMap;
    MapSaver* saver = map ? map->GetMapSaver() : nullptr;
    return saver ? saver->CurTimer.Value() : 0;
}

}  // namespace dialog
