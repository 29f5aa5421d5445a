// The picture download queue: head pictures from the web (PNG or JPEG, decoded into pictures) and textures
// among the game's resources ("Textures/..." addresses, drawn by our art scripts), loaded at most three at
// a time with one new load started per frame. Each load ends with its callback on the main thread: the
// texture, or an empty one when the address gave none (network or server error, time-out, not a picture).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/render/Picture.h"
#include "foundation/Singleton.h"

class DownloadUtil : public Singleton<DownloadUtil> {
    friend class Singleton<DownloadUtil>;

  public:
    static constexpr int MAX_LOAD_COUNT = 3;
    static constexpr float TIME_OUT = 10.0f;  // seconds for a whole web download
    float TimeoutSeconds = TIME_OUT;          // tests shorten it
    // The largest answer taken as a picture; a head picture is a few kilobytes.
    static constexpr size_t MAX_PICTURE_BYTES = 4u << 20;

    using OnLoaded = std::function<void(const std::string& address, const engine::TextureRef& texture)>;

    void Initialize() override;
    ~DownloadUtil() override;

    void LoadTexture(std::string url, OnLoaded callback);
    void ResourceLoadTexture(std::string path, OnLoaded callback);

    // Once per frame (the scheduler's updator): finished loads report, then at most one waiting load starts.
    void Update();

    size_t RunningCount() const { return _loading.size(); }
    size_t WaitingCount() const { return _waiting.size(); }

    // A finished load waits this many seconds before it reports (by default a random 0 to 0.29 s, in whole
    // hundredths, so a list of pictures does not pop in all in one frame). Tests set a fixed one.
    std::function<float()> SettleDelay;

    // The sprite a "Textures/..." address stands for ("Textures/headicons/7" -> a head picture,
    // "Textures/flags/flag_de" -> "flag_de"); empty for an address we have no picture for.
    static std::string SpriteOfResource(const std::string& path);
    // How many head pictures the art scripts draw; rival ids map onto them in turn.
    static constexpr int HEAD_PICTURES = 24;

  private:
    DownloadUtil() = default;
    struct Load {
        std::string address;
        bool web = false;
        OnLoaded callback;
        engine::HttpRequestId request = 0;
        bool finished = false;
        float readyAt = 0;  // game time the finished load may report at
        engine::TextureRef texture;
    };
    void Start(const std::shared_ptr<Load>& load);
    void Finish(const std::shared_ptr<Load>& load, engine::TextureRef texture);

    std::vector<std::shared_ptr<Load>> _waiting;  // oldest first
    std::vector<std::shared_ptr<Load>> _loading;
    bool _updating = false;
    bool _initialized = false;
};
