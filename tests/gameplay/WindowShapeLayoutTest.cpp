// Every screen template and board object of both themes, laid out in windows from 16:9 landscape to a 9:21
// portrait: whatever is drawn stays inside the window, and a picture whose rect stretches with the window
// fills that rect (sliced, or drawn to cover) instead of keeping its own proportions and leaving bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/scene/Node.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/widgets/Widgets.h"
#include "gameplay/screen/GameScreenSetup.h"
#include "support/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = TENFOLD_SOURCE_RESOURCES;

struct Shape {
    const char* name;
    int width, height;
};
const Shape kShapes[] = {{"16:9 landscape", 1280, 720},
                         {"square", 900, 900},
                         {"9:16 portrait", 720, 1280},
                         {"1:2 portrait", 700, 1380},
                         {"9:21 portrait", 720, 1680}};

std::vector<fs::path> JsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Whether the picture's own file asks to be drawn to the whole rect ("none") or to cover it ("slice").
bool PictureFillsAnyRect(const std::string& sprite) {
    const std::string path = engine::Assets::ResolveSprite(sprite);
    std::ifstream in(path);
    std::stringstream body;
    body << in.rdbuf();
    const std::string svg = body.str();
    return svg.find("preserveAspectRatio=\"none\"") != std::string::npos ||
           svg.find("preserveAspectRatio=\"xMidYMid slice\"") != std::string::npos;
}

bool StretchesWithWindow(const engine::Node* n) {
    const engine::Vec2 a = n->rect().anchorMin(), b = n->rect().anchorMax();
    return a.x != b.x || a.y != b.y;
}

bool Draws(const engine::Node* n) {
    for (const auto& c : n->components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<engine::Image*>(c.get());
            img && (!img->sprite().empty() || img->color().a > 0))
            return true;
        if (auto* t = dynamic_cast<engine::Text*>(c.get()); t && !t->text().empty()) return true;
    }
    return false;
}

// Elements that wait outside the window until their animation brings them in.
bool SlidesIn(const engine::Node* n) {
    return n->GetPath().find("/AchievementTipUI/Banner") != std::string::npos;
}

// One line per fault under `n`: a drawn element outside the window, a stretched picture drawn short of its
// rect. What sits under a mask is checked through the mask (rows scroll out of sight under it).
void CollectFaults(engine::Node* n, const engine::Rect& window, const std::string& where,
                   std::vector<std::string>& out) {
    if (!n->activeInHierarchy() || SlidesIn(n)) return;
    const engine::Rect r = n->WorldRect();
    if (Draws(n) || n->GetComponent<engine::RectMask>()) {
        const float slack = 1.0f;
        if (r.x < window.x - slack || r.y < window.y - slack || r.x + r.w > window.x + window.w + slack ||
            r.y + r.h > window.y + window.h + slack) {
            std::ostringstream line;
            line << where << " " << n->GetPath() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h
                 << " leaves the window " << window.w << "x" << window.h;
            out.push_back(line.str());
        }
    }
    auto* img = n->GetComponent<engine::Image>();
    if (img && !img->sprite().empty() && img->slice() <= 0 && StretchesWithWindow(n) && r.w > 0 && r.h > 0) {
        const engine::Vec2 own = engine::Assets::SpriteSize(img->sprite());
        const float drawn = r.w / r.h, picture = own.y > 0 ? own.x / own.y : drawn;
        if (std::fabs(drawn / picture - 1.0f) > 0.01f && !PictureFillsAnyRect(img->sprite())) {
            std::ostringstream line;
            line << where << " " << n->GetPath() << ": picture " << img->sprite() << " (" << own.x << "x"
                 << own.y << ") keeps its proportions in a rect of " << r.w << "x" << r.h;
            out.push_back(line.str());
        }
    }
    if (n->GetComponent<engine::RectMask>()) return;
    for (const auto& ch : n->children()) CollectFaults(ch.get(), window, where, out);
}

TEST(WindowShapeLayout, EveryTemplateStaysInsideTheWindowAndFillsItsStretchedRects) {
    testsupport::SceneFixture fx;
    RegisterUIComponents();
    RegisterGameScreen();
    engine::Node* canvas = fx.world->Find("/UIRoot/MiddleCanvas");
    ASSERT_NE(canvas, nullptr);
    struct Theme {
        const char* ui;
        const char* board;
        const char* pictures;
    };
    std::vector<std::string> faults;
    int checked = 0;
    for (const Shape& shape : kShapes) {
        fx.world->SetScreenSize(shape.width, shape.height);
        const engine::Vec2 units = fx.world->screenUnits();
        const engine::Rect window{0, 0, units.x, units.y};
        for (const Theme theme :
             {Theme{"UI", "Board01", "Image"}, Theme{"UI_pink", "Board02", "Image_pink"}}) {
            engine::Assets::SetSpriteResolver([&theme](std::string_view name) {
                const fs::path p = kResources / theme.pictures / (std::string(name) + ".svg");
                return fs::exists(p) ? p.string() : std::string();
            });
            std::vector<fs::path> files = JsonFiles(kResources / theme.ui);
            for (const fs::path& f : JsonFiles(kResources / "Scenes" / theme.board)) files.push_back(f);
            for (const fs::path& file : files) {
                engine::Node* screen = engine::TemplateLoader::Instantiate(file.string(), canvas);
                ASSERT_NE(screen, nullptr) << file;
                fx.Frame();
                CollectFaults(screen, window,
                              std::string(shape.name) + " " + theme.ui + "/" + file.filename().string(),
                              faults);
                ++checked;
                engine::Node::Destroy(screen);
                fx.Frame();
            }
        }
    }
    engine::Assets::SetSpriteResolver(nullptr);
    EXPECT_GT(checked, 40);
    std::string report;
    for (const std::string& f : faults) report += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:" << report;
}

}  // namespace
