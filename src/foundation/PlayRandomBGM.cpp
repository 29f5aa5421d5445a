// The shuffled background playlist (see PlayRandomBGM.h).
#include "foundation/PlayRandomBGM.h"

#include <numeric>
#include <string>

#include "foundation/Const.h"
#include "foundation/RandomHelper.h"
#include "foundation/Scheduler.h"

PlayRandomBGM::~PlayRandomBGM() {
    Scheduler::Instance().RemoveTimer(NextTrackCallback());
}

// Each track's timer has its own identity: the scheduler drops a timer identical to one still pending,
// and the timer that starts a track is still pending while that track schedules the next one, so two
// tracks of equal length would otherwise end the playlist.
OnScheduler PlayRandomBGM::NextTrackCallback() const {
    return OnScheduler(this, "next track " + std::to_string(_timerCount),
                       [this] { const_cast<PlayRandomBGM*>(this)->StartPlayMusic(); });
}

void PlayRandomBGM::Initialize() {
    std::vector<int> positions(Const::Sound::BgmList.size());
    std::iota(positions.begin(), positions.end(), 0);
    _randomList = Extend::RandomTool::RandomHelper::GetRandomList(positions);
    _index = 0;
}

void PlayRandomBGM::StartPlayMusic() {
    if (_randomList.empty()) return;
    _index %= static_cast<int>(_randomList.size());
    const auto name = Const::Sound::BgmList[_randomList[_index]];
    ++_index;
    SoundManager::Instance().LoadMusic(name, [this](const AudioClip& clip) { LoadComplete(clip); });
}

void PlayRandomBGM::LoadComplete(const AudioClip& clip) {
    _musicClip = clip;
    SoundManager::Instance().PlayMusicOneShot(clip);
    ++_timerCount;
    Scheduler::Instance().AddTimer(clip.length, false, NextTrackCallback());
}
