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

// A rewarded-advert button of a dialog: registered with the advertising layer for a placement and a reward,
// shown when the dialog opens (the advertising layer decides whether an advert is at hand) and closed when
// the dialog closes. A press plays the advert; the reward runs only once the advert has been watched.
class RewardButton {
  public:
    virtual ~RewardButton() = default;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual const std::string& Placement() const = 0;
};

// The dialogs' way to the advertising layer, which lives above them: the layer installs Register and
// Remove at start-up. Without it (the dialogs alone, in tests) a press grants the reward at once.
struct DialogAdverts {
    using RegisterFn = std::function<RewardButton*(UIButton* button, std::function<void()> onReward,
                                                   std::string_view placement)>;
    static inline ContextSlot<RegisterFn> Register;
    static inline ContextSlot<std::function<void(UIButton* button, bool buttonStands)>> Remove;

    // Registers the button (a button already registered keeps its first registration); null for no button.
    static RewardButton* RegisterBtn(UIButton* button, std::function<void()> onReward,
                                     std::string_view placement);
    // buttonStands: false while the screen is being torn down, when the button may already be gone.
    static void RemoveBtn(UIButton* button, bool buttonStands = true);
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
