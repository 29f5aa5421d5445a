// The window's renderer choice: the setting, the display's direct rendering and the GL driver's name.
#include <gtest/gtest.h>

#include "engine/backend/sdl/RendererChoice.h"

using namespace engine;

TEST(RendererChoice, SettingValues) {
    struct Case {
        const char* value;
        std::optional<RendererSetting> expected;
    };
    const Case cases[] = {
        {nullptr, RendererSetting::Auto},
        {"", RendererSetting::Auto},
        {"auto", RendererSetting::Auto},
        {"software", RendererSetting::Software},
        {"Software", RendererSetting::Software},
        {"ACCELERATED", RendererSetting::Accelerated},
        {"gpu", std::nullopt},
        {"soft", std::nullopt},
        {"software ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRendererSetting(c.value), c.expected) << (c.value ? c.value : "(unset)");
}

TEST(RendererChoice, ByTheSettingAndTheGlDriver) {
    using S = RendererSetting;
    using K = RendererKind;
    struct Case {
        S setting;
        const char* sdlName;
        const char* glRenderer;
        K expected;
    };
    const Case cases[] = {
        // Mesa on the processor, however SDL reached it.
        {S::Auto, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", K::Software},
        {S::Auto, "opengles2", "llvmpipe (LLVM 15.0.6, 128 bits)", K::Software},
        {S::Auto, "opengl", "softpipe", K::Software},
        {S::Auto, "opengl", "Mesa X11 swrast", K::Software},
        {S::Auto, "opengl", "Software Rasterizer", K::Software},
        // SDL fell back to its own software renderer.
        {S::Auto, "software", "", K::Software},
        // GPUs keep the accelerated renderer.
        {S::Auto, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", K::Accelerated},
        {S::Auto, "opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
         K::Accelerated},
        {S::Auto, "opengles2", "NVIDIA GeForce GTX 1060/PCIe/SSE2", K::Accelerated},
        {S::Auto, "opengl", "virgl (Intel UHD)", K::Accelerated},
        // A renderer that is not OpenGL says nothing through GL_RENDERER.
        {S::Auto, "vulkan", "llvmpipe", K::Accelerated},
        {S::Auto, "opengl", "", K::Accelerated},
        // The setting wins either way.
        {S::Software, "opengl", "NVIDIA GeForce GTX 1060/PCIe/SSE2", K::Software},
        {S::Accelerated, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", K::Accelerated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRenderer(c.setting, c.sdlName, c.glRenderer), c.expected)
            << c.sdlName << " / " << c.glRenderer;
}

TEST(RendererChoice, DisplaysWhereOpenGlCanOnlyRunOnTheProcessor) {
    struct Case {
        DisplayFacts facts;
        bool onlyProcessor;
    };
    const Case cases[] = {
        {{"x11", false, false}, true},       // Xvfb, a VNC server: no DRI, no vendor GLX
        {{"x11", true, false}, false},       // a server with DRI3/DRI2 or NV-GLX: ask the GL driver
        {{"x11", true, true}, true},         // LIBGL_ALWAYS_SOFTWARE
        {{"wayland", false, false}, false},  // only X11 servers are asked about direct rendering
        {{"wayland", true, true}, true},    {{"kmsdrm", true, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlOnlyOnProcessor(c.facts), c.onlyProcessor)
            << c.facts.videoDriver << " dri=" << c.facts.directRendering
            << " forced=" << c.facts.softwareForced;
    struct Forced {
        const char* value;
        bool on;
    };
    for (Forced f : {Forced{nullptr, false}, Forced{"", false}, Forced{"0", false}, Forced{"false", false},
                     Forced{"1", true}, Forced{"true", true}, Forced{"YES", true}})
        EXPECT_EQ(MesaSoftwareForced(f.value), f.on) << (f.value ? f.value : "(unset)");
}
