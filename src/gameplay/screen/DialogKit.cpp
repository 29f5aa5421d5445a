// The dialogs' shared helpers.
#include "gameplay/screen/DialogKit.h"

#include <map>
#include <memory>

#include "board/LevelManager.h"
#include "board/MapBase.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/SoundManager.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/Main.h"

namespace {
// Without the advertising layer: the press is the reward.
class InstantRewardButton : public RewardButton {
  public:
    // The reward itself becomes the click listener, so a press runs it directly. The listener's id
    // is kept so that Release can take it off again.
    InstantRewardButton(UIButton* button, std::function<void()> onReward, std::string_view placement)
        : _button(button), _placement(placement) {
        _listener = button->onClick.AddListener(std::move(onReward));
    }
    // Called while the button still stands (its dialog closing), never from the run's teardown.
    void Release() {
        // Zero means no listener is attached, which makes a second Release do nothing.
        if (_listener) _button->onClick.RemoveListener(_listener);
        _listener = 0;
    }
    void Show() override { _button->node()->SetActive(true); }
    void Close() override { _button->node()->SetActive(false); }
    const std::string& Placement() const override { return _placement; }

  private:
    UIButton* _button;
    std::string _placement;
    int _listener = 0;
};

// Owns the fallback registrations, one per button. The pointers RegisterBtn hands out point into
// this map's objects and end with their entry.
struct InstantButtons {
    std::map<UIButton*, std::unique_ptr<InstantRewardButton>> byButton;
};
}  // namespace

RewardButton* DialogAdverts::RegisterBtn(UIButton* button, std::function<void()> onReward,
                                         std::string_view placement) {
    if (!button) return nullptr;
    // An installed layer takes the whole request, and the fallback map is then not touched.
    if (Register) return Register(button, std::move(onReward), placement);
    auto& buttons = RunLocal<InstantButtons>().byButton;
    auto& slot = buttons[button];
    // For a button already in the map the new reward and placement are dropped, so a dialog that
    // wants a fresh reward must call RemoveBtn first.
    if (!slot) slot = std::make_unique<InstantRewardButton>(button, std::move(onReward), placement);
    return slot.get();
}

void DialogAdverts::RemoveBtn(UIButton* button, bool buttonStands) {
    // After the run has gone (screens torn down with the window) nothing is registered any more.
    if (!button || !ServiceRegistry::Current()) return;
    if (Remove) {
        Remove(button, buttonStands);
        return;
    }
    auto& buttons = RunLocal<InstantButtons>().byButton;
    if (auto it = buttons.find(button); it != buttons.end()) {
        // The listener is taken off only while the button stands, because Release goes through the
        // button pointer. Erasing the entry destroys the RewardButton without touching the button.
        if (buttonStands) it->second->Release();
        buttons.erase(it);
    }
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

// The flag is set only when an action was really added, so the PopBack paired with it does nothing
// if there was no application object.
void PushBack(bool& pushed, std::function<void()> action) {
    if (!Main::HasInstance()) return;
    Main::Instance()->AddKeyEscapeEvt(std::move(action));
    pushed = true;
}

// Clearing the flag first makes a repeated close harmless to entries of other dialogs. The removal
// names no action, only the top one, so dialogs have to close in the reverse order of their
// pushes.
void PopBack(bool& pushed) {
    if (!pushed) return;
    pushed = false;
    if (Main::HasInstance()) Main::Instance()->RemoveTopKeyEscapeEvt();
}

EGameMode CurMode() {
    return LevelManager::Instance().GameMode;
}

// Gives 0 when there is no current map or the map has no saver.
int CurMapTimer() {
    MapBase* map = LevelManager::Instance().CurMap;
    MapSaver* saver = map ? map->GetMapSaver() : nullptr;
    return saver ? saver->CurTimer.Value() : 0;
}

}  // namespace dialog
