// Download queue: web pictures through the HTTP service, resource textures by name, reported per frame.
#include "meta/DownloadUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/platform/Time.h"
#include "engine/render/Assets.h"
#include "foundation/MDebug.h"
#include "foundation/Random.h"
#include "foundation/Scheduler.h"

namespace {
// Initialize and the destructor both build their entry here, so the one removed has the same owner
// and name as the one added.
OnScheduler UpdateEntry(DownloadUtil* util) {
    return OnScheduler(util, "DownloadUtil.Update", [util] { util->Update(); });
}

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

void DownloadUtil::Initialize() {
    // A second call must not register the updator twice. A SettleDelay set beforehand is kept.
    if (_initialized) return;
    _initialized = true;
    if (!SettleDelay) SettleDelay = [] { return static_cast<float>(Random::Range(0, 30)) / 100.0f; };
    Scheduler::Instance().AddUpdator(UpdateEntry(this));
}

DownloadUtil::~DownloadUtil() {
    // The answer handlers capture a bare this, so requests still running are cancelled before the
    // object goes.
    for (const auto& load : _loading)
        if (load->request) engine::Http::Cancel(load->request);
    if (_initialized) Scheduler::Instance().RemoveUpdator(UpdateEntry(this));
}

std::string DownloadUtil::SpriteOfResource(const std::string& path) {
    static constexpr std::string_view heads = "Textures/headicons/", flags = "Textures/flags/";
    if (StartsWith(path, heads)) {
        const std::string id = path.substr(heads.size());
        // At most nine digits, so std::stoi cannot overflow an int.
        if (id.empty() || id.size() > 9 ||
            !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); }))
            return {};
        const int n = std::stoi(id);
        char name[16];
        // Ids wrap around the pictures drawn: with 24 of them, 24 gives head_24, 25 gives head_01,
        // and 0 is treated as 1.
        std::snprintf(name, sizeof name, "head_%02d", n > 0 ? (n - 1) % HEAD_PICTURES + 1 : 1);
        return name;
    }
    if (StartsWith(path, flags)) {
        std::string name = path.substr(flags.size());
        // Only plain names: an address never reaches outside the sprite folders.
        if (name.empty() || !std::all_of(name.begin(), name.end(),
                                         [](unsigned char c) { return std::islower(c) || c == '_'; }))
            return {};
        return name;
    }
    return {};
}

// This just joins the queue; the callback comes from a later Update, not from inside this call.
// Equal addresses are not merged, so asking twice loads twice.
void DownloadUtil::LoadTexture(std::string url, OnLoaded callback) {
    auto load = std::make_shared<Load>();
    load->address = std::move(url);
    load->web = true;
    load->callback = std::move(callback);
    _waiting.push_back(std::move(load));
}

void DownloadUtil::ResourceLoadTexture(std::string path, OnLoaded callback) {
    auto load = std::make_shared<Load>();
    load->address = std::move(path);
    // Leaving web false sends this load down the sprite branch of Start.
    load->callback = std::move(callback);
    _waiting.push_back(std::move(load));
}

// Marks the load as done but leaves the callback to Update. A load finished at 12.0 with a delay
// of 0.25 may report from 12.25; a negative delay counts as 0. Clearing request keeps the
// destructor from cancelling a request that has ended.
void DownloadUtil::Finish(const std::shared_ptr<Load>& load, engine::TextureRef texture) {
    load->texture = std::move(texture);
    load->finished = true;
    load->request = 0;
    load->readyAt = engine::Time::time() + (SettleDelay ? std::max(SettleDelay(), 0.0f) : 0.0f);
}

void DownloadUtil::Start(const std::shared_ptr<Load>& load) {
    // The load takes its slot before anything else, so even a resource texture, finished at once
    // below, reports through Update like a download.
    _loading.push_back(load);
    if (!load->web) {
        std::string sprite = load->address.empty() ? std::string() : SpriteOfResource(load->address);
        // A well-formed name for which the assets have no sprite is treated like an unknown
        // address and gives an empty texture.
        if (!sprite.empty() && engine::Assets::ResolveSprite(sprite).empty()) sprite.clear();
        Finish(load, sprite.empty() ? engine::TextureRef() : engine::TextureRef::Sprite(sprite));
        return;
    }
    engine::HttpRequest rq;
    rq.url = load->address;
    rq.timeoutSeconds = TimeoutSeconds;
    rq.maxBodyBytes = MAX_PICTURE_BYTES;
    std::weak_ptr<Load> weak = load;
    load->request = engine::Http::Send(std::move(rq), [this, weak](const engine::HttpResponse& answer) {
        std::shared_ptr<Load> l = weak.lock();
        // The list entry owns the load. Once it is gone there is nobody to report to, and this is
        // not touched.
        if (!l) return;
        std::shared_ptr<const engine::Picture> picture;
        if (!answer.Reached()) {
            MDebug::Log("head picture not downloaded (" +
                        std::string(answer.timedOut ? "time-out" : answer.error) + "): " + l->address);
        } else if (answer.status < 200 || answer.status >= 300) {
            MDebug::Log("head picture answered " + std::to_string(answer.status) + ": " + l->address);
        } else {
            std::string why;
            picture = engine::DecodePicture(answer.body, &why);
            if (!picture) MDebug::Log("head picture unreadable (" + why + "): " + l->address);
        }
        Finish(l, picture ? engine::TextureRef::Of(std::move(picture)) : engine::TextureRef());
    });
    // An id of 0 means no request is running, so the load finishes empty here; otherwise it would
    // hold its slot and its callback would not come.
    if (load->request == 0) Finish(load, {});
}

void DownloadUtil::Update() {
    // A callback that calls Update again returns here instead of changing the lists in the middle
    // of the loop.
    if (_updating) return;
    _updating = true;
    const float now = engine::Time::time();
    // Going backwards means an erase shifts entries already visited and skips none.
    for (size_t i = _loading.size(); i-- > 0;) {
        if (i >= _loading.size()) continue;  // a callback cleared the list
        std::shared_ptr<Load> load = _loading[i];
        if (!load->finished || now < load->readyAt) continue;
        // The load leaves the list before its callback runs, so the callback sees the slot as
        // free; the local pointer keeps the load alive meanwhile.
        _loading.erase(_loading.begin() + static_cast<std::ptrdiff_t>(i));
        if (load->callback) load->callback(load->address, load->texture);
    }
    // Finished loads still waiting out their delay count towards the limit.
    if (static_cast<int>(_loading.size()) < MAX_LOAD_COUNT && !_waiting.empty()) {
        std::shared_ptr<Load> next = _waiting.front();
        _waiting.erase(_waiting.begin());
        Start(next);
    }
    _updating = false;
}
