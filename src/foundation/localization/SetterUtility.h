// Per-language layout and text overrides of a screen element, as the localization tool writes them:
// "position,10,-4;sizeDelta,200,60;" for rectangles and "28,Hello" (font size, text) for texts. The setters
// work on a plain copy of the rectangle's values; the element component maps it onto the scene later.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SetterVector2 {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const SetterVector2&) const = default;
};

// The rectangle values the setters read and write.
struct SetterRect {
    SetterVector2 anchoredPosition, sizeDelta, pivot, anchorMin, anchorMax;
    bool operator==(const SetterRect&) const = default;
};

namespace LocalizationTool {

class IRectSetter {
  public:
    virtual ~IRectSetter() = default;
    virtual void CopyValue(const SetterRect& trans) = 0;
    virtual void PasteValue(SetterRect& trans) const = 0;
    virtual std::string GetValueString() const = 0;
    std::string Name;
};

// A setter of one two-float rectangle value; writes "name,x,y".
class RectV2Setter : public IRectSetter {
  public:
    float x = 0.0f;
    float y = 0.0f;
    void CopyValue(const SetterRect& trans) override;
    void PasteValue(SetterRect& trans) const override;
    std::string GetValueString() const override;

  protected:
    explicit RectV2Setter(std::string_view name) { Name = name; }
    virtual SetterVector2 SetterRect::*Field() const = 0;
};

#define TENFOLD_RECT_SETTER(Class, Head, Member)                                          \
    class Class : public RectV2Setter {                                                   \
      public:                                                                             \
        static constexpr std::string_view SetterHead = Head;                              \
        Class() : RectV2Setter(SetterHead) {}                                             \
                                                                                          \
      protected:                                                                          \
        SetterVector2 SetterRect::*Field() const override { return &SetterRect::Member; } \
    };
TENFOLD_RECT_SETTER(RectSetter_AnchorPos, "position", anchoredPosition)
TENFOLD_RECT_SETTER(RectSetter_Size, "sizeDelta", sizeDelta)
TENFOLD_RECT_SETTER(RectSetter_Pivot, "pivot", pivot)
TENFOLD_RECT_SETTER(RectSetter_AnchorMin, "anchorMin", anchorMin)
TENFOLD_RECT_SETTER(RectSetter_AnchorMax, "anchorMax", anchorMax)
#undef TENFOLD_RECT_SETTER

struct TextSetter {
    static constexpr std::string_view SetterHead = "text";
    int fontSize = 0;
    std::string text;
    std::string GetValueString() const;  // "fontSize,text"
};

struct ImageSetter {
    static constexpr std::string_view SetterHead = "image";
    std::string path;
};

using RectSetterList = std::vector<std::unique_ptr<IRectSetter>>;

class SetterUtility {
  public:
    // The pieces between ';' that ToRectSetter accepts, in order.
    static RectSetterList ToRectSetterList(std::string_view liststring);
    // "name,x,y"; fewer than three pieces or an unknown name gives none; an unreadable float reads as 0.
    static std::unique_ptr<IRectSetter> ToRectSetter(std::string_view txt);
    // "fontSize,text" (the text may hold commas); empty or without a comma gives none.
    static std::optional<TextSetter> ToTextSetter(std::string_view str);

    // Each setter's value string followed by ';'.
    static std::string ToRectSetterString(const RectSetterList& setters);
    // A setter of that name holding the rectangle's current value; none for an unknown name.
    static std::unique_ptr<IRectSetter> NewRectSetter(std::string_view name, const SetterRect& rect);
    static TextSetter NewTextSetter(std::string_view text, int fontSize);
};

}  // namespace LocalizationTool
