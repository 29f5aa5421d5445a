// Analytics: the level reports the level manager sends. Event names and the native bridge come later.
#pragma once

#include "foundation/GameTypes.h"
#include "foundation/Singleton.h"

class GameAnalyticsManager : public Singleton<GameAnalyticsManager> {
public:
    void OnLevelEnter(EGameMode mode) { (void)mode; }
    void OnLevelWin(EGameMode mode, int timer) { (void)mode, (void)timer; }
    void OnLevelFailed(EGameMode mode, int timer) { (void)mode, (void)timer; }
};
