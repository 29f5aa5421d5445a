// Settings screen behaviour. Every switch is stored by the manager that owns it (sound and music by the
// sound manager, vibration by its tool, the theme by the theme manager, the language by its setting, the
// reminders by the notification manager); the screen only shows and flips them.
#include "meta/screen/SettingUI.h"

#include "engine/platform/Share.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/Const.h"
#include "foundation/LanguageSetting.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/NotificationManager.h"
#include "foundation/SoundManager.h"
#include "foundation/ThemeManager.h"
#include "foundation/VibratorTool.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GuideManager.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/UserManager.h"

using namespace dialog;

namespace {

Callback<bool> LoginListener(SettingUI* screen) {
    return Callback<bool>(screen, "SettingUI.login", [screen](bool) { screen->Refresh(); });
}

// Shows `on` while the switch is on and `off` otherwise.
void ShowPair(UIButton* on, UIButton* off, bool isOn) {
    if (on) on->node()->SetActive(isOn);
    if (off) off->node()->SetActive(!isOn);
}

size_t StoredLanguageChoice() {
    const std::string stored = LanguageSetting::Stored();
    for (size_t i = 0; i < LanguageSetting::CHOICES.size(); ++i)
        if (LanguageSetting::CHOICES[i] == stored) return i;
    return 0;
}

}  // namespace

void SettingUIBase::OnInitialize(engine::Node*) {
    Btn_Close = Bind<UIButton>("BG/Close");
    Btn_Theme01 = Bind<UIButton>("Content/Theme/bg/Theme01");
    Btn_Theme02 = Bind<UIButton>("Content/Theme/bg/Theme02");
    Btn_SoundOn = Bind<UIButton>("Content/Sound/bg/SoundOn");
    Btn_SoundOff = Bind<UIButton>("Content/Sound/bg/SoundOff");
    Btn_MusicOn = Bind<UIButton>("Content/Music/bg/MusicOn");
    Btn_MusicOff = Bind<UIButton>("Content/Music/bg/MusicOff");
    Btn_VibrateOn = Bind<UIButton>("Content/Vibration/bg/VibrateOn");
    Btn_VibrateOff = Bind<UIButton>("Content/Vibration/bg/VibrateOff");
    Btn_Language = Bind<UIButton>("Content/Language/bg/BtnLanguage");
    Txt_Language = Bind<engine::Text>("Content/Language/bg/BtnLanguage/Text");
    Btn_RemindOn = Bind<UIButton>("Content/Reminders/bg/RemindOn");
    Btn_RemindOff = Bind<UIButton>("Content/Reminders/bg/RemindOff");
    Btn_Slide = Bind<UIButton>("Content/BtnSlide/BtnSlide");
    Btn_Tutorial = Bind<UIButton>("Content/Tutorial/BtnTutorial");
    Row_Logout = Bind("Content/Logout");
    Btn_Logout = Bind<UIButton>("Content/Logout/BtnLogout");
    Btn_TermsOfUse = Bind<UIButton>("Content/TermsOfUse/BtnTermsOfUse");
    Btn_PrivacyPolicy = Bind<UIButton>("Content/PrivacyPolicy/BtnPrivacyPolicy");
    Row_DeleteAccount = Bind("Content/DeleteAccount");
    Btn_DeleteAccount = Bind<UIButton>("Content/DeleteAccount/DeleteAccount");
    Node_LanguageList = Bind("LanguageList");
    Btn_LanguageVeil = Bind<UIButton>("LanguageList/Veil");
    for (size_t i = 0; i < Btn_LanguageChoices.size(); ++i)
        Btn_LanguageChoices[i] =
            Bind<UIButton>("LanguageList/Panel/" + std::string(SettingUI::LANGUAGE_ROWS[i]));
}

void SettingUI::OnInitialize(engine::Node* uiRoot) {
    SettingUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Close, [this] { CloseScreen(); });
    // Either theme button switches to the other theme; the switch rebuilds every screen, this one too.
    OnClick(Btn_Theme01, [] { ThemeManager::Instance().ChangeTheme(); });
    OnClick(Btn_Theme02, [] { ThemeManager::Instance().ChangeTheme(); });
    auto flip = [this](UIButton* on, UIButton* off, void (*set)(bool)) {
        OnClick(on, [this, set] {
            set(false);
            Refresh();
        });
        OnClick(off, [this, set] {
            set(true);
            Refresh();
        });
    };
    flip(Btn_SoundOn, Btn_SoundOff, [](bool on) { SoundManager::Instance().SetSoundState(on); });
    flip(Btn_MusicOn, Btn_MusicOff, [](bool on) { SoundManager::Instance().SetMusicState(on); });
    flip(Btn_VibrateOn, Btn_VibrateOff, [](bool on) { VibratorTool::Instance().SetVibatorState(on); });
    flip(Btn_RemindOn, Btn_RemindOff, [](bool on) { NotificationManager::Instance().SetRemindersOn(on); });
    OnClick(Btn_Language, [this] { OpenLanguageList(); });
    OnClick(Btn_LanguageVeil, [this] { CloseLanguageList(); });
    for (size_t i = 0; i < Btn_LanguageChoices.size(); ++i)
        OnClick(Btn_LanguageChoices[i], [this, i] { PickLanguage(i); });
    // Placed over the board outside a game; that screen closes the menu and this one itself.
    OnClick(Btn_Slide, [] { ScreenCalls::ShowUI("BtnSettingUI", {false}); });
    OnClick(Btn_Tutorial, [this] {
        CloseScreen();
        GuideManager::Instance().ShowGuide(true);
    });
    OnClick(Btn_Logout, [] { UserManager::Instance().Logout(); });
    OnClick(Btn_TermsOfUse, [] { OpenPage(Const::LegalInfo::TermsUrl); });
    OnClick(Btn_PrivacyPolicy, [] { OpenPage(Const::LegalInfo::PrivacyUrl); });
    OnClick(Btn_DeleteAccount, [] { ScreenCalls::ShowUI("DelAccountUI"); });
    // The account cannot be deleted from here yet: the row stays hidden.
    Show(Row_DeleteAccount, false);
    Show(Node_LanguageList, false);
}

void SettingUI::OnShow(const UIParams&) {
    Show(Node_LanguageList, false);
    Refresh();
    MessageCenter::AddListener(MessageID::LOGIN_STATE_CHANGE, LoginListener(this));
    PushBack(_backPushed, [this] { CloseScreen(); });
    GameAnalyticsManager::Instance().SendScreenEvent("setting");
}

void SettingUI::OnClose() {
    CloseLanguageList();
    MessageCenter::RemoveListener(MessageID::LOGIN_STATE_CHANGE, LoginListener(this));
    PopBack(_backPushed);
}

// A screen freed while showing (a theme switch, the end of the run) must not leave its listener or back
// actions behind.
void SettingUI::OnDestory() {
    OnClose();
}

void SettingUI::Refresh() {
    const bool theme1 = ThemeManager::Instance().ThemeIndex() == 0;
    ShowPair(Btn_Theme01, Btn_Theme02, theme1);
    ShowPair(Btn_SoundOn, Btn_SoundOff, SoundManager::Instance().SoundOn());
    ShowPair(Btn_MusicOn, Btn_MusicOff, SoundManager::Instance().MusicOn());
    ShowPair(Btn_VibrateOn, Btn_VibrateOff, VibratorTool::Instance().GetVibatorState());
    ShowPair(Btn_RemindOn, Btn_RemindOff, NotificationManager::Instance().RemindersOn());
    const size_t choice = StoredLanguageChoice();
    SetText(Txt_Language, Text(LANGUAGE_TEXT_IDS[choice]));
    for (size_t i = 0; i < Btn_LanguageChoices.size(); ++i)
        if (Btn_LanguageChoices[i]) Show(Btn_LanguageChoices[i]->node()->Find("Check"), i == choice);
    Show(Row_Logout, UserManager::Instance().IsLogin);
}

bool SettingUI::LanguageListOpen() const {
    return Node_LanguageList && Node_LanguageList->activeSelf();
}

void SettingUI::CloseScreen() {
    Close(NAME);
}

void SettingUI::OpenLanguageList() {
    if (!Node_LanguageList || LanguageListOpen()) return;
    Refresh();
    Show(Node_LanguageList, true);
    PushBack(_listBackPushed, [this] { CloseLanguageList(); });
}

void SettingUI::CloseLanguageList() {
    if (!LanguageListOpen()) return;
    Show(Node_LanguageList, false);
    PopBack(_listBackPushed);
}

void SettingUI::PickLanguage(size_t choice) {
    CloseLanguageList();
    // Another language rebuilds the scene and reopens this screen; the same one only updates the row.
    if (!LanguageSetting::Choose(LanguageSetting::CHOICES[choice])) Refresh();
}

void SettingUI::OpenPage(const std::string& url) {
    if (engine::Share* share = engine::Share::Current())
        share->OpenUrl(url);
    else
        MDebug::LogError("SettingUI: no page opener for " + url);
}
