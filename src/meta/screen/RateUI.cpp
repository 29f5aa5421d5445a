// The star dialog of the rating prompt.
#include "meta/screen/RateUI.h"

#include "engine/platform/Share.h"
#include "engine/ui/Image.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "meta/NativeShareAndroid.h"
#include "meta/RateManager.h"

// Binds the rating dialog's widgets by path and runs it on one number, the chosen star count. The
// star buttons set that number and the continue button reads it to pick between the store page and
// a thank-you hint. Both ways out close the dialog and then send the menu's message. A widget that
// was not found stays null and is skipped.
void RateUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    auto button = [this](const std::string& path) { return Bind<UIButton>(path); };
    for (int i = 0; i < STAR_COUNT; ++i) {
        Btn_Stars[i] = button("BG/Stars/Star" + std::to_string(i + 1));
        Img_Stars[i] = Btn_Stars[i] ? Btn_Stars[i]->node()->GetComponent<engine::Image>() : nullptr;
    }
    Btn_Continue = button("BG/Continue");
    Btn_Close = button("BG/Close");
    Btn_Mail = button("BG/Mail");
}

bool RateUI::WantedAhead() {
    return RateManager::Instance().PromptDue();
}

void RateUI::OnInitialize(engine::Node* uiRoot) {
    RateUIBase::OnInitialize(uiRoot);
    // i is captured by value, so the button at index 0 keeps asking for 1 star and the one at
    // index 4 for 5.
    for (int i = 0; i < STAR_COUNT; ++i)
        if (Btn_Stars[i]) Btn_Stars[i]->onClick.AddListener([this, i] { SetStarCount(i + 1); });
    if (Btn_Continue) Btn_Continue->onClick.AddListener([this] { OnContinue(); });
    if (Btn_Close) Btn_Close->onClick.AddListener([this] { OnCloseBtn(); });
    if (Btn_Mail) Btn_Mail->onClick.AddListener([] { NativeShareAndroid::Instance().OnConnect(); });
}

void RateUI::OnShow(const UIParams&) {
    // Drops the choice left from an earlier opening.
    SetStarCount(STAR_COUNT);
}

void RateUI::SetStarCount(int count) {
    // Keeps the count within 1 to STAR_COUNT: 0 becomes 1 and 9 becomes 5. A count of 3 then
    // lights indexes 0 to 2 and dims 3 and 4.
    _starCount = count < 1 ? 1 : (count > STAR_COUNT ? STAR_COUNT : count);
    for (int i = 0; i < STAR_COUNT; ++i)
        if (Img_Stars[i]) Img_Stars[i]->SetColor(i < _starCount ? litColor : emptyColor);
}

void RateUI::OnContinue() {
    if (_starCount == STAR_COUNT) {
        // Recorded before the page is opened, so it does not depend on a share object being there.
        RateManager::Instance().SetRateSuccess();
        const std::string url = RateManager::StorePageUrl();
        if (engine::Share* share = engine::Share::Current())
            share->OpenUrl(url);
        else
            MDebug::LogError("RateUI: no store opener for " + url);
    } else {
        CommonFunction::ShowHint(ConfigManger::Instance().GetTextContent(THANKS_TEXT_ID));
    }
    ScreenCalls::CloseUI(NAME);
    MessageCenter::SendMessage(MessageID::UI_MENU_CHECK_SHOW_RECOMMEND);
}

void RateUI::OnCloseBtn() {
    ScreenCalls::CloseUI(NAME);
    MessageCenter::SendMessage(MessageID::UI_MENU_CHECK_SHOW_RECOMMEND);
}
