// The settings screen: the theme, sound, music and vibration switches (each a pair of buttons of which the
// one matching the current state shows), the interface language and the daily reminders, then the rows
// that open the scroll-button placement, replay the tutorial, log out, and show the terms of use and the
// privacy policy. The delete-account row is hidden when the screen is built.
#pragma once

#include <array>
#include <string_view>

#include "foundation/Callback.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}
class UIButton;

class SettingUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    UIButton* Btn_Theme01 = nullptr;
    UIButton* Btn_Theme02 = nullptr;
    UIButton* Btn_SoundOn = nullptr;
    UIButton* Btn_SoundOff = nullptr;
    UIButton* Btn_MusicOn = nullptr;
    UIButton* Btn_MusicOff = nullptr;
    UIButton* Btn_VibrateOn = nullptr;
    UIButton* Btn_VibrateOff = nullptr;
    UIButton* Btn_Language = nullptr;
    engine::Text* Txt_Language = nullptr;
    UIButton* Btn_RemindOn = nullptr;
    UIButton* Btn_RemindOff = nullptr;
    UIButton* Btn_Slide = nullptr;
    UIButton* Btn_Tutorial = nullptr;
    engine::Node* Row_Logout = nullptr;
    UIButton* Btn_Logout = nullptr;
    UIButton* Btn_TermsOfUse = nullptr;
    UIButton* Btn_PrivacyPolicy = nullptr;
    engine::Node* Row_DeleteAccount = nullptr;
    UIButton* Btn_DeleteAccount = nullptr;
    // The language list over the screen: a veil that closes it and one button per choice.
    engine::Node* Node_LanguageList = nullptr;
    UIButton* Btn_LanguageVeil = nullptr;
    std::array<UIButton*, 4> Btn_LanguageChoices{};
};

class SettingUI : public SettingUIBase {
  public:
    static constexpr const char* NAME = "SettingUI";
    // The row names of the language list, in the order of LanguageSetting::CHOICES.
    static constexpr std::array<std::string_view, 4> LANGUAGE_ROWS = {"System", "English", "Chinese",
                                                                      "Japanese"};
    static constexpr std::array<int, 4> LANGUAGE_TEXT_IDS = {6433, 6430, 6431, 6432};

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

    // Shows the button of each pair that matches the current state, the language chosen and the rows that
    // apply to the player (logout only while logged in).
    void Refresh();
    bool LanguageListOpen() const;

  private:
    void CloseScreen();
    void OpenLanguageList();
    void CloseLanguageList();
    void PickLanguage(size_t choice);
    static void OpenPage(const std::string& url);
    bool _backPushed = false;
    bool _listBackPushed = false;
};
