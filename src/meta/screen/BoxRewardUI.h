// The gift box dialog of the game screen's box button: the props in today's box, how many videos are
// watched, and one button that takes the box when it is ready (and only closes otherwise).
#pragma once

#include <vector>

#include "foundation/ui/UIBase.h"
#include "meta/screen/PropCells.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;

class BoxRewardUIBase : public PopAnimUIBase {
  public:
    static constexpr int CELL_COUNT = 4;
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    std::vector<PropCell> Cells;
    engine::Text* Txt_Title = nullptr;
    engine::Text* Txt_Des = nullptr;
    engine::Text* Txt_Progress = nullptr;
    engine::Text* Txt_Btn = nullptr;
    UIButton* Btn_Get = nullptr;
    UIButton* Btn_Close = nullptr;
};

class BoxRewardUI : public BoxRewardUIBase {
  public:
    static constexpr const char* NAME = "BoxRewardUI";
    static constexpr int CLAIM_TEXT_ID = 2016;
    static constexpr int GOT_IT_TEXT_ID = 2017;

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    // Both buttons and the back key: close, then take the box if it is ready.
    void CloseAndGet();

  private:
    bool _backPushed = false;
};
