// The background music playlist: the tracks of Const::Sound::BgmList in an order shuffled once per run,
// each played once, the next one started by a timer of the current track's length; after the last the
// first follows again. Muting music leaves the playlist running.
#pragma once

#include <vector>

#include "foundation/Scheduler.h"
#include "foundation/Singleton.h"
#include "foundation/SoundManager.h"

class PlayRandomBGM : public Singleton<PlayRandomBGM> {
    friend class Singleton<PlayRandomBGM>;

  public:
    ~PlayRandomBGM() override;
    void Initialize() override;
    // Starts the next track of the order (at start-up, and when the previous track's time is up).
    void StartPlayMusic();

    const std::vector<int>& RandomList() const { return _randomList; }
    const AudioClip& MusicClip() const { return _musicClip; }

  private:
    PlayRandomBGM() = default;
    void LoadComplete(const AudioClip& clip);
    OnScheduler NextTrackCallback() const;

    std::vector<int> _randomList;
    int _index = 0;
    AudioClip _musicClip;
    unsigned _timerCount = 0;
};
