// Head pictures and country flags of the leaderboard's rows. A row (an IHeadIconRequester) asks for the
// pictures of one entry; each address is loaded once through the download queue and cached, and the row
// gets SetIcon and then SetFlag one frame after each arrives. Rivals have no picture address: theirs is the
// drawn head picture of their name row ("Textures/headicons/<id>"); a flag is "Textures/flags/flag_<cc>".
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Picture.h"
#include "foundation/Singleton.h"
#include "meta/UserInfo.h"

class IHeadIconRequester {
  public:
    virtual ~IHeadIconRequester() = default;
    virtual void SetIcon(const engine::TextureRef& texture) = 0;
    virtual void SetFlag(const engine::TextureRef& texture) = 0;
};

class HeadIconManager : public Singleton<HeadIconManager> {
    friend class Singleton<HeadIconManager>;

  public:
    static constexpr std::string_view HEAD_PREFIX = "Textures/headicons/";
    static constexpr std::string_view FLAG_PREFIX = "Textures/flags/flag_";

    ~HeadIconManager() override;

    // The picture of a player without one ("Image/defaultHead").
    static engine::TextureRef GetDefaultIcon();
    // Starts (or restarts, for a requester asked before) the loads of the entry's head picture and flag.
    void LoadIcon(IHeadIconRequester* requester, ::UserInfo user);
    // A requester that goes away (its screen destroyed) is forgotten; nothing is delivered to it later.
    void Forget(IHeadIconRequester* requester);

    // The addresses LoadIcon uses for an entry.
    static std::string HeadAddress(const ::UserInfo& user);
    static std::string FlagAddress(const std::string& country);

    // The picture at `address` if it is loaded; otherwise starts its load (once) and returns none. For the
    // screens built ahead, so the pictures their first frame shows are ready by then.
    engine::TextureRef CachedOrLoad(const std::string& address);
    // The picture a row of `address` will show: the cached one, or for a picture among the game's own
    // resources (a rival's head, a flag) that resource itself, whose load only waits in the queue; none for
    // a web picture not loaded yet. Its load starts as CachedOrLoad's does. A screen built ahead puts it on
    // its rows so that their textures are made before the screen opens, not on its first frame.
    engine::TextureRef PictureAhead(const std::string& address);

    size_t OpenRequestCount() const { return _requests.size(); }
    bool IsCached(const std::string& address) const { return _texCache.count(address) > 0; }

  private:
    HeadIconManager() = default;
    struct Request {
        std::string head, flag;
        bool gotHead = false, gotFlag = false;
    };
    void Load(const std::string& address);
    void OnLoaded(const std::string& address, const engine::TextureRef& texture);
    void Deliver(const std::string& address);
    void ScheduleDelivery(const std::string& address);
    void RecycleRequest(IHeadIconRequester* requester);

    std::unordered_map<IHeadIconRequester*, Request> _requests;
    std::unordered_map<std::string, engine::TextureRef> _texCache;
    std::set<std::string> _loading;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
