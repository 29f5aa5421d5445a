// Every text of every screen template, in both themes and all three languages, fits its box at the size it
// is drawn at (best fit included): one-line texts by width, wrapping texts by height; and no text runs under
// a button it does not belong to. Texts filled in at run time (scores, times) and texts left empty in the
// templates are out of its reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/render/Assets.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIButton.h"
#include "foundation/widgets/Widgets.h"
#include "gameplay/screen/GameScreenSetup.h"
#include "support/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = TENFOLD_SOURCE_RESOURCES;

// id -> text of one language, straight from the localization table.
std::map<int, std::string> LoadTexts(const std::string& language) {
    std::ifstream in(kResources / "Localization" / "text_config.json");
    nlohmann::json j = nlohmann::json::parse(in);
    std::map<int, std::string> texts;
    for (const auto& t : j.at("texts"))
        if (t.contains(language)) texts[t.at("id").get<int>()] = t.at(language).get<std::string>();
    return texts;
}

std::vector<fs::path> ScreenTemplates(const std::string& theme) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kResources / theme))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The rect a text is drawn in, in world units: its measured size placed by its alignment inside its box.
engine::Rect DrawnRect(engine::Node* n, engine::Text* t, float size) {
    const engine::Rect r = n->LocalRect();
    engine::Vec2 got = t->PreferredSize(size, t->wrap() ? r.w : -1);
    const int col = static_cast<int>(t->alignment()) % 3, row = static_cast<int>(t->alignment()) / 3;
    const float x = col == 0 ? r.x : (col == 1 ? r.x + (r.w - got.x) * 0.5f : r.x + r.w - got.x);
    const float y = row == 0 ? r.y + r.h - got.y : (row == 1 ? r.y + (r.h - got.y) * 0.5f : r.y);
    const engine::Matrix& m = n->WorldMatrix();
    return engine::Rect::FromMinMax(m.Apply({x, y}), m.Apply({x + got.x, y + got.y}));
}

bool IsAncestor(const engine::Node* a, const engine::Node* n) {
    for (; n; n = n->parent())
        if (n == a) return true;
    return false;
}

// Whether the text and the button never show together or the button lies beneath it: a button hidden in the
// template stands in turn for what shows there (an on/off pair), a text inside a hidden part takes turns
// with the buttons outside that part, and a button drawn before the text's branch that covers the whole text
// is its backdrop (the veil behind a pop-up list that closes it).
bool TakesTurnsOrLiesBeneath(engine::Node* button, engine::Node* text, const engine::Rect& drawn) {
    if (!button->activeSelf()) return true;
    for (engine::Node* a = text; a; a = a->parent())
        if (!a->activeSelf() && !IsAncestor(a, button)) return true;
    engine::Node* branch = text;
    while (branch && branch->parent() != button->parent()) branch = branch->parent();
    if (!branch || branch->GetSiblingIndex() <= button->GetSiblingIndex()) return false;
    return drawn.Intersect(button->WorldRect()).w >= drawn.w - 1 &&
           drawn.Intersect(button->WorldRect()).h >= drawn.h - 1;
}

// One line per text that does not fit or that runs under another button: where, in which language and
// theme, and by how much.
void CollectOverflows(engine::Node* n, const std::string& where, const std::vector<UIButton*>& buttons,
                      std::vector<std::string>& out) {
    for (const auto& c : n->components()) {
        auto* t = dynamic_cast<engine::Text*>(c.get());
        if (!t || t->text().empty()) continue;
        const engine::Rect r = n->LocalRect();
        const float size = t->DrawnFontSize(1);
        std::ostringstream line;
        line << where << " " << n->GetPath() << ": \"" << t->text() << "\" at size " << size
             << (t->bestFit() ? " (best fit)" : "");
        if (!t->FitsAt(size, {r.w, r.h})) {
            const engine::Vec2 got = t->PreferredSize(size, t->wrap() ? r.w : -1);
            line << (t->wrap() ? " wraps to " : " is ") << got.x << "x" << got.y << " in a box of " << r.w
                 << "x" << r.h;
            out.push_back(line.str());
            continue;
        }
        // Localized texts change length with the language; a button next to one (a child of one of its
        // parents, like a dialog's close button beside its title) must stay clear of it. Buttons of other
        // groups take turns with it on screen.
        if (t->textId < 0) continue;
        const engine::Rect drawn = DrawnRect(n, t, size);
        for (UIButton* b : buttons) {
            engine::Node* bn = b->node();
            if (IsAncestor(bn, n) || !IsAncestor(bn->parent(), n) || TakesTurnsOrLiesBeneath(bn, n, drawn))
                continue;
            const engine::Rect under = drawn.Intersect(bn->WorldRect());
            if (under.w > 1 && under.h > 1) {
                line << " runs " << under.w << "x" << under.h << " under " << bn->GetPath();
                out.push_back(line.str());
                break;
            }
        }
    }
    for (const auto& ch : n->children()) CollectOverflows(ch.get(), where, buttons, out);
}

TEST(ScreenTextFit, EveryTemplateTextFitsItsBoxInEveryLanguageAndTheme) {
    testsupport::SceneFixture fx;
    RegisterUIComponents();
    RegisterGameScreen();
    engine::Assets::SetDefaultFont("DejaVu Sans, Droid Sans Fallback");
    engine::Node* canvas = fx.world->Find("/UIRoot/MiddleCanvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<std::string> overflows;
    int checked = 0;
    for (const std::string language : {"English", "Chinese", "Japanese"}) {
        const std::map<int, std::string> texts = LoadTexts(language);
        ASSERT_FALSE(texts.empty()) << language;
        engine::TemplateLoader::SetTextResolver([&texts](int id) {
            auto it = texts.find(id);
            return it == texts.end() ? std::string() : it->second;
        });
        engine::TemplateLoader::ClearCache();  // the cached templates hold the texts of the last language
        for (const std::string theme : {"UI", "UI_pink"}) {
            const std::vector<fs::path> files = ScreenTemplates(theme);
            ASSERT_FALSE(files.empty()) << theme;
            for (const fs::path& file : files) {
                engine::Node* screen = engine::TemplateLoader::Instantiate(file.string(), canvas);
                std::vector<engine::Text*> all;
                screen->GetComponentsInChildren(all, true);
                checked += static_cast<int>(all.size());
                std::vector<UIButton*> buttons;
                screen->GetComponentsInChildren(buttons, true);
                CollectOverflows(screen, language + " " + theme + "/" + file.filename().string(), buttons,
                                 overflows);
                engine::Node::Destroy(screen);
                fx.Frame();
            }
        }
    }
    engine::TemplateLoader::SetTextResolver(nullptr);
    engine::TemplateLoader::ClearCache();
    EXPECT_GT(checked, 0);
    std::string report;
    for (const std::string& o : overflows) report += "\n  " + o;
    EXPECT_TRUE(overflows.empty()) << overflows.size() << " texts overflow their boxes:" << report;
}

}  // namespace
