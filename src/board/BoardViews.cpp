// The board's seams: the remote tuning values come from remote configuration unless a source is installed.
#include "board/BoardViews.h"

#include "meta/RemoteConfigManager.h"

int BoardHooks::RemoteValue(std::string_view key) {
    if (RemoteValueSource) return RemoteValueSource(key);
    return RemoteConfigManager::Instance().GetValueInt(key);
}
