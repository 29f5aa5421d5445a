// An offscreen drawing target on SDL's software renderer (no window, no display needed), and PNG reading
// and writing through SDL_image. Declared without SDL types so the headless backend and tests can use it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Color.h"

namespace engine {

class Renderer;

class OffscreenTarget {
  public:
    virtual ~OffscreenTarget() = default;
    virtual Renderer& renderer() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Writes the last finished frame as PNG; false (and a logged error) when it cannot.
    virtual bool SavePng(const std::string& path) = 0;
    virtual Color32 Pixel(int x, int y) = 0;
};

// Throws std::runtime_error when SDL cannot create the surface or the renderer. fastPaths false draws every
// frame in full, one SDL call per mesh: the reference the faster drawing is compared with.
std::unique_ptr<OffscreenTarget> CreateOffscreenTarget(int width, int height, bool fastPaths = true);

// Reads a PNG into RGBA pixels, row by row from the top; false when it cannot be read.
bool LoadPng(const std::string& path, int& width, int& height, std::vector<Color32>& pixels);

}  // namespace engine
