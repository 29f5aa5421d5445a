// Head picture and flag requests, the address cache and the delivery one frame after a load.
#include "meta/HeadIconManager.h"

#include <cctype>

#include "engine/render/Assets.h"
#include "foundation/MDebug.h"
#include "foundation/Scheduler.h"
#include "meta/DownloadUtil.h"
#include "meta/LeaderBoardManager.h"

HeadIconManager::~HeadIconManager() {
    *_alive = false;
}

engine::TextureRef HeadIconManager::GetDefaultIcon() {
    return engine::TextureRef::Sprite("defaultHead");
}

// The entry's own PicUrl wins. Without one, an ID that starts with AI_ID_PREFIX becomes a resource
// address: the prefix followed by 7 gives "Textures/headicons/7". A bare prefix or any other ID
// gives an empty address, which LoadIcon takes as no head picture to load.
std::string HeadIconManager::HeadAddress(const ::UserInfo& user) {
    if (!user.PicUrl.empty()) return user.PicUrl;
    const std::string_view prefix = LeaderBoardManager::AI_ID_PREFIX;
    if (user.ID.size() > prefix.size() && user.ID.compare(0, prefix.size(), prefix) == 0)
        return std::string(HEAD_PREFIX) + user.ID.substr(prefix.size());
    return {};
}

// The code is lowered to match the resource names, so "US" gives "Textures/flags/flag_us". An
// empty country gives an empty address.
std::string HeadIconManager::FlagAddress(const std::string& country) {
    if (country.empty()) return {};
    std::string lower = country;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(FLAG_PREFIX) + lower;
}

void HeadIconManager::LoadIcon(IHeadIconRequester* requester, ::UserInfo user) {
    if (!requester) return;
    // A requester asked before is reset too, so its gotHead and gotFlag start false again and both
    // pictures are delivered anew.
    Request& r = _requests[requester];
    r = Request();
    r.head = HeadAddress(user);
    r.flag = FlagAddress(user.Country);
    // Copies: a delivery below may not touch the map entry (it may release it).
    const std::string head = r.head, flag = r.flag;
    if (head.empty() && flag.empty()) {
        _requests.erase(requester);  // nothing to load: the row keeps the default picture
        return;
    }
    for (const std::string& address : {head, flag}) {
        if (address.empty()) continue;
        // A cached picture also goes through the scheduler, so SetIcon and SetFlag are not called
        // from inside LoadIcon.
        if (_texCache.count(address)) {
            ScheduleDelivery(address);
            continue;
        }
        // The load under way will serve this request as well, since Deliver looks through every
        // open request for the address.
        if (_loading.count(address)) continue;
        Load(address);
    }
}

engine::TextureRef HeadIconManager::CachedOrLoad(const std::string& address) {
    if (address.empty()) return {};
    if (auto it = _texCache.find(address); it != _texCache.end()) return it->second;
    if (!_loading.count(address)) Load(address);
    return {};
}

// Both HEAD_PREFIX and FLAG_PREFIX begin with "Tex", which is how the game's own resources are
// told from web addresses here and in Load.
engine::TextureRef HeadIconManager::PictureAhead(const std::string& address) {
    engine::TextureRef cached = CachedOrLoad(address);
    if (!cached.empty() || address.compare(0, 3, "Tex") != 0) return cached;
    const std::string sprite = DownloadUtil::SpriteOfResource(address);
    if (sprite.empty() || engine::Assets::ResolveSprite(sprite).empty()) return {};
    return engine::TextureRef::Sprite(sprite);
}

void HeadIconManager::Forget(IHeadIconRequester* requester) {
    _requests.erase(requester);
}

void HeadIconManager::Load(const std::string& address) {
    // Marked before the download starts, so that OnLoaded finds the mark to erase even if the
    // answer comes during the call. A mark left behind would block later loads of the address.
    _loading.insert(address);
    // The callback holds a weak_ptr only. Once the manager is destroyed, lock() gives null and a
    // late answer is dropped before this is used.
    std::weak_ptr<bool> alive = _alive;
    auto done = [this, alive](const std::string& loaded, const engine::TextureRef& texture) {
        if (alive.lock()) OnLoaded(loaded, texture);
    };
    if (address.compare(0, 3, "Tex") == 0)
        DownloadUtil::Instance().ResourceLoadTexture(address, done);
    else
        DownloadUtil::Instance().LoadTexture(address, done);
}

void HeadIconManager::OnLoaded(const std::string& address, const engine::TextureRef& texture) {
    // Cleared before the check for failure, so a failed address can be asked for again. Its
    // requests stay open and are served if a later load succeeds.
    _loading.erase(address);
    if (texture.empty()) {
        // The rows keep the default picture; the next request for this address loads it again.
        MDebug::LogError("cant download head icon :" + address);
        return;
    }
    if (!_texCache.emplace(address, texture).second) MDebug::LogError("_texCache cache twice :" + address);
    ScheduleDelivery(address);
}

// Only the address is captured, by value. Who receives the picture is decided when the frame
// comes, so a requester forgotten in between is not reached.
void HeadIconManager::ScheduleDelivery(const std::string& address) {
    std::weak_ptr<bool> alive = _alive;
    Scheduler::Instance().AddFrame(1, false,
                                   OnScheduler(this, "HeadIconManager.deliver", [this, alive, address] {
                                       if (alive.lock()) Deliver(address);
                                   }));
}

void HeadIconManager::Deliver(const std::string& address) {
    auto cached = _texCache.find(address);
    if (cached == _texCache.end()) return;
    const engine::TextureRef texture = cached->second;
    std::vector<IHeadIconRequester*> done;
    // Collected first: a requester's SetIcon may ask again (LoadIcon) and change the map.
    std::vector<std::pair<IHeadIconRequester*, int>> calls;
    for (auto& [requester, r] : _requests) {
        // The flags are set while collecting, so a second delivery of the same address finds
        // nothing left to hand out.
        if (!r.gotHead && !r.head.empty() && r.head == address) {
            r.gotHead = true;
            calls.emplace_back(requester, 0);
        }
        if (!r.gotFlag && !r.flag.empty() && r.flag == address) {
            r.gotFlag = true;
            calls.emplace_back(requester, 1);
        }
        // A half without an address counts as arrived: a request with a flag but no head is
        // complete once the flag is in.
        if ((r.gotHead || r.head.empty()) && (r.gotFlag || r.flag.empty())) done.push_back(requester);
    }
    for (auto [requester, slot] : calls) {
        // An earlier SetIcon or SetFlag in this loop may have called Forget for this requester,
        // whose pointer must then not be used.
        if (!_requests.count(requester)) continue;
        if (slot == 0)
            requester->SetIcon(texture);
        else
            requester->SetFlag(texture);
    }
    for (IHeadIconRequester* requester : done)
        if (_requests.count(requester)) RecycleRequest(requester);
}

void HeadIconManager::RecycleRequest(IHeadIconRequester* requester) {
    auto it = _requests.find(requester);
    if (it == _requests.end()) {
        MDebug::LogError("RecycleRequest Error : a requester that is not registered");
        return;
    }
    // Only a request still complete is released: one restarted by a delivery keeps waiting.
    const Request& r = it->second;
    if ((r.gotHead || r.head.empty()) && (r.gotFlag || r.flag.empty())) _requests.erase(it);
}
