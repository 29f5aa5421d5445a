// Which SDL renderer a window draws with. A GPU draws best through SDL's accelerated renderer; when the
// "accelerated" renderer is OpenGL on a software rasteriser, drawing with SDL's software renderer straight
// onto the window surface is faster to start, lighter and lets unchanged frames be skipped. The setting
// TENFOLD_RENDERER=software|accelerated forces either. No SDL types here, so tests can check the choice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RendererSetting { Auto, Software, Accelerated };
enum class RendererKind { Software, Accelerated };

// The setting's value: unset or empty is Auto; otherwise "auto", "software" or "accelerated" in any case.
// Anything else is nullopt (the caller reports it and chooses as for Auto).
std::optional<RendererSetting> ParseRendererSetting(const char* value);

// True when the SDL renderer `sdlName` (SDL_RendererInfo::name) draws through an OpenGL driver whose
// GL_RENDERER string `glRenderer` names a software rasteriser, or is SDL's own software renderer.
bool IsSoftwareRasterizer(std::string_view sdlName, std::string_view glRenderer);

// What the display says before any OpenGL is loaded.
struct DisplayFacts {
    std::string videoDriver;      // SDL's video driver: "x11", "wayland", ...
    bool directRendering = true;  // X11: the server offers DRI3, DRI2 or a GPU vendor's own GLX
    bool softwareForced = false;  // LIBGL_ALWAYS_SOFTWARE asks Mesa for its software rasteriser
};

// True when OpenGL on this display can only run on the processor (an X server without direct rendering,
// such as Xvfb or a VNC server, or Mesa told to): then the accelerated renderer is not even tried, since
// loading the GL driver alone costs more than the rest of start-up.
bool GlOnlyOnProcessor(const DisplayFacts& display);

// LIBGL_ALWAYS_SOFTWARE's value as Mesa reads it: "1", "true" or "yes" (any case) turn it on.
bool MesaSoftwareForced(const char* value);

// What to draw with, given the setting and what the accelerated renderer turned out to be.
RendererKind ChooseRenderer(RendererSetting setting, std::string_view sdlName, std::string_view glRenderer);

}  // namespace engine
