// Pictures and texts drawn for a software target are drawn straight into their texture's pixels and turned
// to straight alpha there; they must show exactly what the same drawing shows when it goes through the
// renderer's buffer and an upload (the path of a GPU renderer). Parsed picture documents are kept only for
// the last few pictures: one dropped is parsed again when it is drawn at a new size, and still draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Picture.h"
#include "support/ResourceTree.h"
#include "support/SoftwareTarget.h"

using namespace engine;

namespace {

// A software renderer on an ARGB surface; direct: the renderer knows the surface and writes its pixels.
struct Target : testsupport::SoftwareTarget {
    explicit Target(bool direct) : SoftwareTarget(200, 140, SDL_PIXELFORMAT_ARGB8888, direct) {
        if (renderer)
            renderer->fastPaths = false;  // SDL copies the textures on both: only their pixels can differ
    }
};

void Quad(Renderer& r, float x, float y, float w, float h, int tex) {
    const Color32 c{255, 255, 255, 255};
    const Vertex v[4] = {
        {{x, y + h}, c, {0, 1}}, {{x, y}, c, {0, 0}}, {{x + w, y}, c, {1, 0}}, {{x + w, y + h}, c, {1, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawMesh(v, 4, idx, 6, tex);
}

// Translucent, overlapping, anti-aliased shapes: every alpha from clear to opaque occurs.
const char* kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">
  <defs><linearGradient id="g"><stop offset="0" stop-color="#c04020" stop-opacity="0"/>
  <stop offset="1" stop-color="#2060c0" stop-opacity="1"/></linearGradient></defs>
  <rect x="2" y="3" width="56" height="34" rx="9" fill="url(#g)"/>
  <circle cx="22" cy="20" r="13" fill="#40a040" fill-opacity="0.55"/></svg>)svg";

std::string WriteSvg(const testsupport::TempDir& dir, const std::string& name) {
    const std::string path = (dir.path / name).string();
    std::ofstream(path) << kSvg;
    return path;
}

}  // namespace

TEST(TextureCanvas, PicturesAndTextsDrawnInTheTextureMatchTheUploadedOnes) {
    testsupport::TempDir dir;
    const std::string svg = WriteSvg(dir, "shape.svg");
    std::vector<uint32_t> px(24 * 24);
    for (int i = 0; i < 24 * 24; ++i) {
        const uint32_t a = static_cast<uint32_t>(i % 256);  // premultiplied: colour <= alpha
        px[i] = (a << 24) | ((a * 3 / 4) << 16) | ((a / 3) << 8) | (a / 5);
    }
    std::shared_ptr<const Picture> picture = Picture::Make(24, 24, px);
    ASSERT_TRUE(picture);
    TextRequest text;
    text.markup = "<span foreground=\"#80402080\">Tenfold 10</span>";
    text.font = "DejaVu Sans";
    text.pixelSize = 22;
    Target direct(true), uploaded(false);
    ASSERT_TRUE(direct.renderer && uploaded.renderer) << SDL_GetError();
    for (Target* t : {&direct, &uploaded}) {
        SdlRenderer& r = *t->renderer;
        r.BeginFrame(Color(0.9f, 0.85f, 0.8f, 1));
        const TextureInfo sprite = r.SpriteTexture(svg, 60, 40);
        const TextureInfo pic = r.PictureTexture(*picture, 48, 36);
        const TextureInfo words = r.TextTexture(text);
        ASSERT_NE(sprite.id, 0);
        ASSERT_NE(pic.id, 0);
        ASSERT_NE(words.id, 0);
        Quad(r, 5, 5, 60, 40, sprite.id);
        Quad(r, 80, 5, 48, 36, pic.id);
        Quad(r, 5, 60, static_cast<float>(words.width), static_cast<float>(words.height), words.id);
        r.EndFrame();
        SDL_RenderPresent(t->sdl);
    }
    int differing = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 200; ++x)
            if (direct.Pixel(x, y) != uploaded.Pixel(x, y) && differing++ < 3)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << direct.Pixel(x, y)
                              << " drawn in the texture, " << uploaded.Pixel(x, y) << " uploaded";
    EXPECT_EQ(differing, 0);
    // Something was drawn: the pictures are not the clear colour.
    EXPECT_NE(direct.Pixel(40, 20), direct.Pixel(150, 130));
}

TEST(TextureCanvas, AnOldPictureDroppedFromTheKeptDocumentsIsParsedAgainForANewSize) {
    testsupport::TempDir dir;
    const std::string a = WriteSvg(dir, "a.svg"), b = WriteSvg(dir, "b.svg"), c = WriteSvg(dir, "c.svg");
    Target target(true);
    ASSERT_TRUE(target.renderer) << SDL_GetError();
    SdlRenderer& r = *target.renderer;
    r.keptPictures = 2;
    for (const std::string& path : {a, b, c}) ASSERT_NE(r.SpriteTexture(path, 30, 20).id, 0);
    EXPECT_EQ(r.picturesParsed, 3u);
    // c and b are kept; a new size of b needs no parse, one of a does, and still draws.
    EXPECT_NE(r.SpriteTexture(b, 45, 30).id, 0);
    EXPECT_EQ(r.picturesParsed, 3u);
    EXPECT_NE(r.SpriteTexture(a, 45, 30).id, 0);
    EXPECT_EQ(r.picturesParsed, 4u);
    // A size made before is found in the texture cache, whatever became of its document.
    EXPECT_NE(r.SpriteTexture(c, 30, 20).id, 0);
    EXPECT_EQ(r.picturesParsed, 4u);
    // A missing picture is looked for once, not parsed, and never pushes a readable one out.
    const std::string missing = (dir.path / "missing.svg").string();
    EXPECT_EQ(r.SpriteTexture(missing, 30, 20).id, 0);
    EXPECT_EQ(r.SpriteTexture(missing, 31, 20).id, 0);
    EXPECT_EQ(r.picturesParsed, 4u);
    EXPECT_NE(r.SpriteTexture(b, 60, 40).id, 0);
    EXPECT_EQ(r.picturesParsed, 4u);
}
