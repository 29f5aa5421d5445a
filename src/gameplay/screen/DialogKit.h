// What the dialogs over the game screen share: button wiring, texts by id, the one-shot sound, the back-key
// stack of the application object, the current mode and board time, and the rewarded-advert request.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/GameTypes.h"
#include "foundation/ServiceRegistry.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class UIButton;

// Rewarded adverts of the dialogs (revive, Dynamic refresh). The desktop build grants the reward at once;
// the advertising layer replaces this with its own button registration.
struct DialogAdverts {
    static inline ContextSlot<std::function<void(std::string_view placement, std::function<void()> onReward)>>
        ShowRewarded;
    static void Request(std::string_view placement, std::function<void()> onReward);
};

namespace dialog {

// Each of these does nothing for a missing element (already logged when the screen bound it).
void OnClick(UIButton* b, std::function<void()> fn);
void SetText(engine::Text* t, std::string s);
void Show(engine::Node* n, bool show);

void Close(const char* name);
std::string Text(int id);
void PlaySound(std::string_view name);

// The application object's back-key stack; absent when the screens run without the application (tests).
void PushBack(bool& pushed, std::function<void()> action);
void PopBack(bool& pushed);

EGameMode CurMode();
int CurMapTimer();

}  // namespace dialog
