// Opens the general message box "MessageBoxUI" with a text, Yes and No texts (1002 and 1003 when not
// given), their actions and whether to hide No.
#pragma once

#include <functional>
#include <string>

#include "foundation/Singleton.h"

class HintManager : public Singleton<HintManager> {
    friend class Singleton<HintManager>;

  public:
    static constexpr const char* STRING_EMPTY = "";
    static constexpr int YES_TEXT_ID = 1002;
    static constexpr int NO_TEXT_ID = 1003;

    void ShowMessageBox(const std::string& content, std::function<void()> yesCallback,
                        std::function<void()> noCallback, const std::string& yesStr, const std::string& noStr,
                        bool hideNoBtn);

  private:
    HintManager() = default;
};
