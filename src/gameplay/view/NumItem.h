// The on-screen number cells: NumItem shows one board node on the endless boards (digit picture in the
// node's colour, highlight for selection and hint) and reports touches to the selection input;
// NumItem_Survival moves and fades cells on the column board. LevelConfig holds the nine digit pictures.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "board/BoardViews.h"
#include "engine/platform/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/tween/Tween.h"
#include "foundation/ServiceRegistry.h"

class NumNode;
class SurvivalGrid;
namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

// The digit pictures of the loaded theme (index = digit - 1); one per theme scene.
class LevelConfig : public engine::ComponentOf<LevelConfig> {
  public:
    std::array<std::string, 9> NumberSptArr;
    static LevelConfig* Instance() { return s_instance; }
    // The picture of a digit 1..9; empty outside.
    static std::string SpriteOf(int num);
    void Awake() override { s_instance = this; }
    void OnDestroy() override {
        if (s_instance == this) s_instance = nullptr;
    }

  private:
    static inline ContextSlot<LevelConfig*> s_instance;
};

class InteractableImage;

class NumItem : public engine::ComponentOf<NumItem>, public ICellView {
  public:
    NumItem() = default;
    // A copy shows nothing yet: its node is bound by its owner.
    NumItem(const NumItem& o);
    ~NumItem() override;

    // Children found by path at creation (set from the template).
    engine::Node* BGNode = nullptr;
    engine::Node* NumNodeView = nullptr;
    engine::Node* IndexNode = nullptr;
    engine::Color SelectColor{1, 0.85f, 0.4f, 1};
    engine::Color TipColor{0.55f, 0.85f, 1, 1};

    engine::Image* Img_BG = nullptr;
    engine::Image* Img_Num = nullptr;
    engine::Text* Txt_Index = nullptr;
    NumNode* NodeData = nullptr;

    // The touch area: on this object, or on its child "Touch".
    InteractableImage* InteractClick = nullptr;

    void Awake() override;
    void OnDestroy() override { Uninit(); }
    void RemapReferences(const engine::NodeMap& map) override;

    virtual void InitItem(NumNode* node);
    virtual void Uninit();
    virtual void SetIndex();
    virtual void SetActiveState(bool state);

    void SetNumImg(int num);
    void ChangeNumWithAnim(int num);
    void SetTipState(bool state);
    void SetSelectedState(bool state);
    void SetColor(const engine::Color& color);

    // A wrong pair: the digit shakes sideways for a moment and comes back to rest.
    static constexpr float SHAKE_TIME = 0.3f;
    static constexpr float SHAKE_UNITS = 7.0f;
    void Shake();
    bool Shaking() const { return _shaking; }

    // A touch on the cell goes to the handler of the current selection type.
    void OnPointerDown();
    void OnPointerEnter();
    // A quick tap on the cell (what a press and a release in place amount to), for the keyboard cursor.
    void OnTap();

    // ICellView
    void AnimateNumber(int number) override { ChangeNumWithAnim(number); }
    BoardPoint AnchoredPosition() const override;

  protected:
    void FindParts();
    void ShowNode();
    void StopShake();

  private:
    engine::Tweener _shake;
    bool _shaking = false;
    engine::Vec2 _shakeRest{};
};

class NumItem_Survival : public engine::ComponentOf<NumItem_Survival, NumItem> {
  public:
    static constexpr float MOVE_TIME = 0.2f;
    static constexpr float DROP_HEIGHT = 40.0f;

    NumItem_Survival() = default;
    NumItem_Survival(const NumItem_Survival& o) : ComponentOf(o) {}

    engine::CanvasGroup* CvsGrp_Item = nullptr;
    ::SurvivalGrid* Grid = nullptr;  // where the cell's target position comes from

    void Awake() override;
    void InitItem(NumNode* node) override { InitItem(node, false); }
    void InitItem(NumNode* node, bool newOne);
    void Uninit() override;
    void SetIndex() override;
    void SetActiveState(bool state) override;
    void MoveToIndex();

  private:
    engine::Tweener _tweener;
};

// Registers the cell components for templates ("LevelConfig", "NumItem", "NumItem_Survival").
void RegisterNumItemComponents();

// The scene object of a cell view (none for a view that is not a component).
engine::Node* NumItemNode(ICellView* view);
// The centre of a node's world bounds expressed in another node's local space.
engine::Vec2 BoundsCentreIn(engine::Node* item, engine::Node* space);
