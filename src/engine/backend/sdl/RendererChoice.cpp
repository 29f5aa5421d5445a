// The window renderer choice (see RendererChoice.h).
#include "engine/backend/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Decides between SDL's software and accelerated renderers from plain strings and display facts,
// without calling SDL. An explicit setting wins outright; only Auto goes on to the driver names,
// which are compared in lower case. The functions keep no state, so they can be called in any
// order, before or after a renderer exists.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<RendererSetting> ParseRendererSetting(const char* value) {
    if (!value || !*value) return RendererSetting::Auto;
    const std::string v = Lower(value);
    if (v == "auto") return RendererSetting::Auto;
    if (v == "software") return RendererSetting::Software;
    if (v == "accelerated") return RendererSetting::Accelerated;
    return std::nullopt;
}

bool IsSoftwareRasterizer(std::string_view sdlName, std::string_view glRenderer) {
    const std::string name = Lower(sdlName);
    if (name == "software") return true;
    // An OpenGL renderer with an empty GL string matches no name below and so counts as
    // accelerated.
    if (name != "opengl" && name != "opengles2") return false;
    // Mesa's rasterisers on the processor: llvmpipe, softpipe, and the classic swrast ("Software
    // Rasterizer"); Mesa names them so in GL_RENDERER.
    const std::string gl = Lower(glRenderer);
    // A substring is enough because drivers add details: "llvmpipe (LLVM ...)" still matches
    // "llvmpipe".
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (gl.find(cpu) != std::string::npos) return true;
    return false;
}

bool GlOnlyOnProcessor(const DisplayFacts& display) {
    if (display.softwareForced) return true;
    // directRendering starts out true, so an X11 display whose extensions could not be queried is
    // not ruled out here.
    return display.videoDriver == "x11" && !display.directRendering;
}

bool MesaSoftwareForced(const char* value) {
    if (!value) return false;
    const std::string v = Lower(value);
    return v == "1" || v == "true" || v == "yes";
}

RendererKind ChooseRenderer(RendererSetting setting, std::string_view sdlName, std::string_view glRenderer) {
    switch (setting) {
        case RendererSetting::Software:
            return RendererKind::Software;
        case RendererSetting::Accelerated:
            return RendererKind::Accelerated;
        case RendererSetting::Auto:
            break;
    }
    return IsSoftwareRasterizer(sdlName, glRenderer) ? RendererKind::Software : RendererKind::Accelerated;
}

}  // namespace engine
