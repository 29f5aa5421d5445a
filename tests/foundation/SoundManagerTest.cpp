// The sound, music and vibration managers on the recording audio output and an in-memory store: switches
// default to on and persist as 1/0, effects play only while sound is on, music mutes and unmutes without
// stopping, tracks load once and fail with a log line, the playlist plays every track before repeating,
// and vibration obeys its switch and its two-frame pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/Time.h"
#include "engine/platform/Vibrator.h"
#include "foundation/AndroidSoundTool.h"
#include "foundation/Const.h"
#include "foundation/MDebug.h"
#include "foundation/PlayRandomBGM.h"
#include "foundation/Scheduler.h"
#include "foundation/SoundManager.h"
#include "foundation/VibratorTool.h"

namespace {

// Each test runs against its own preference store, audio output and vibrator, installed as the
// current ones in SetUp and replaced again in TearDown, so neither switches nor recorded calls
// carry over. The managers are singletons that outlive a test unless they are destroyed, which is
// why TearDown ends them before it takes these objects away.
class SoundFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The raw pointer has to be taken before the move, because Install receives the ownership
        // and leaves the local unique_ptr empty. The audio output and the vibrator below follow
        // the same pattern.
        auto store = std::make_unique<engine::MemoryPrefsStore>();
        prefs = store.get();
        previousPrefs = engine::PrefsStore::Install(std::move(store));
        auto out = std::make_unique<engine::HeadlessAudio>();
        audio = out.get();
        previousAudio = engine::Audio::Install(std::move(out));
        auto vib = std::make_unique<engine::RecordingVibrator>();
        vibrator = vib.get();
        previousVibrator = engine::Vibrator::Install(std::move(vib));
    }
    void TearDown() override {
        // The managers release their clips into the output they loaded them from.
        PlayRandomBGM::DestroyInstance();
        SoundManager::DestroyInstance();
        AndroidSoundTool::DestroyInstance();
        VibratorTool::DestroyInstance();
        // Install hands back the recording output and the result is dropped, so it dies here and
        // the pointer audio dangles from now on. The same holds for prefs and vibrator after the
        // next two lines.
        engine::Audio::Install(std::move(previousAudio));
        engine::PrefsStore::Install(std::move(previousPrefs));
        engine::Vibrator::Install(std::move(previousVibrator));
    }
    // One frame of the game loop: clock, scheduler, audio.
    void Frame(float dt = 1.0f / 60) {
        // With the default step, 60 calls make one second of game time; the loop bounds in the
        // playlist tests are counted that way.
        engine::Time::BeginFrame(dt);
        Scheduler::Instance().Update();
        audio->Update();
    }
    // Instance creates the manager on demand and Initialize readies it. A test that plays a second
    // run destroys the instance first, so each call in these tests initialises a new object.
    SoundManager& Sounds() {
        SoundManager& s = SoundManager::Instance();
        s.Initialize();
        return s;
    }

    // These three only observe: the objects belong to whatever Install stored them in. They are
    // valid from SetUp until TearDown restores the previous ones.
    engine::MemoryPrefsStore* prefs = nullptr;
    engine::HeadlessAudio* audio = nullptr;
    engine::RecordingVibrator* vibrator = nullptr;
    // What was installed before the test, kept alive here so that TearDown can put it back.
    std::unique_ptr<engine::PrefsStore> previousPrefs;
    std::unique_ptr<engine::Audio> previousAudio;
    std::unique_ptr<engine::Vibrator> previousVibrator;
};

}  // namespace

TEST_F(SoundFixture, FreshInstallHasEverySwitchOnAndPreloadsEveryEffect) {
    SoundManager& s = Sounds();
    EXPECT_TRUE(s.SoundOn());
    EXPECT_TRUE(s.MusicOn());
    EXPECT_TRUE(VibratorTool::Instance().GetVibatorState());
    EXPECT_FALSE(prefs->HasKey("key_soundstate")) << "reading a switch writes nothing";
    for (std::string_view name : Const::Sound::AllEffectSounds) {
        SCOPED_TRACE(std::string(name));
        EXPECT_GT(AndroidSoundTool::Instance().GetSoundId(name), 0);
    }
    // Only the effects are in memory after Initialize; a music track would make this 14.
    EXPECT_EQ(audio->LoadedClipCount(), 13);
    EXPECT_EQ(AndroidSoundTool::Instance().GetSoundId("nothing"), -1);
}

TEST_F(SoundFixture, SwitchesPersistAsOneAndZeroAndLoadBack) {
    // The lambdas capture nothing, so they convert to plain function pointers. They ask for
    // Instance on each call because the loop destroys the managers between steps, and a stored
    // reference would dangle.
    struct Case {
        const char* key;
        void (*set)(bool);
        bool (*get)();
    } cases[] = {
        {"key_soundstate", [](bool on) { SoundManager::Instance().SetSoundState(on); },
         [] { return SoundManager::Instance().SoundOn(); }},
        {"key_musicstate", [](bool on) { SoundManager::Instance().SetMusicState(on); },
         [] { return SoundManager::Instance().MusicOn(); }},
        {"key_VibatorState", [](bool on) { VibratorTool::Instance().SetVibatorState(on); },
         [] { return VibratorTool::Instance().GetVibatorState(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Sounds();
        c.set(false);
        // The fallback of -1 tells a stored 0 from a key that was not written at all.
        EXPECT_EQ(prefs->GetInt(c.key, -1), 0);
        // A new run reads the stored switch.
        SoundManager::DestroyInstance();
        VibratorTool::DestroyInstance();
        Sounds();
        EXPECT_FALSE(c.get());
        c.set(true);
        EXPECT_EQ(prefs->GetInt(c.key, -1), 1);
        // Both managers go again so that the next case starts from the store, and so that the
        // check after the loop reads the value 2 instead of a state still held in memory.
        SoundManager::DestroyInstance();
        VibratorTool::DestroyInstance();
    }
    // Only the int 1 reads as on.
    prefs->SetInt("key_soundstate", 2);
    EXPECT_FALSE(Sounds().SoundOn());
}

TEST_F(SoundFixture, EffectsPlayOnlyWhileSoundIsOn) {
    SoundManager& s = Sounds();
    // The empty name is ignored, so two requests leave one recorded effect. The volume passed as
    // the second argument arrives as the value of that call.
    s.PlayOneShot(Const::Sound::BtnClick, 1);
    s.PlayOneShot("", 1);
    EXPECT_EQ(audio->CountCalls("PlayEffect"), 1);
    EXPECT_EQ(audio->CountCalls("PlayEffect", "/btn.wav"), 1);
    EXPECT_EQ(audio->Calls().back().value, 1.0f);

    s.SetSoundState(false);
    EXPECT_EQ(audio->EffectVolume(), 0.0f) << "the effect source is muted";
    // Three routes are tried while sound is off: by name through the manager, by name straight at
    // the pool, and with a loaded clip. The count stays at 1, so the requests are dropped before
    // the output and not merely played at volume 0.
    s.PlayOneShot(Const::Sound::Number_delete, 1);
    AndroidSoundTool::Instance().PlaySound(Const::Sound::Number_delete, 1);
    // Loading on demand works with the sound off; if it did not, Find would return null and the
    // dereference on the next line would be undefined.
    s.LoadTmpAudioClip("win");
    s.PlayOneShot(*s.Loader().Find("win"));
    EXPECT_EQ(audio->CountCalls("PlayEffect"), 1);

    s.SetSoundState(true);
    EXPECT_EQ(audio->EffectVolume(), 1.0f);
    s.PlayOneShot(Const::Sound::Number_delete, 1);
    s.PlayOneShot(*s.Loader().Find("win"));
    EXPECT_EQ(audio->CountCalls("PlayEffect", "/number_delete.wav"), 1);
    EXPECT_EQ(audio->CountCalls("PlayEffect", "/win.wav"), 1);
}

// The counts add up in one LogCapture: swap is told once for three plays, a second time after a
// reload and unload, and a third time by a new pool. Loading a sound therefore clears the note
// that it was already reported.
TEST_F(SoundFixture, UnloadedEffectIsLoggedOncePerSoundAndRunNotPlayed) {
    SoundManager& s = Sounds();
    AndroidSoundTool::Instance().UnloadSound(Const::Sound::Swap);
    AndroidSoundTool::Instance().UnloadSound(Const::Sound::Number_delete);
    LogCapture log;
    for (int i = 0; i < 3; ++i) s.PlayOneShot(Const::Sound::Swap, 1);
    EXPECT_EQ(log.Count("sound swap is not loaded"), 1) << "a missing sound is one line, not one a play";
    s.PlayOneShot(Const::Sound::Number_delete, 1);
    EXPECT_EQ(log.Count("sound number_delete is not loaded"), 1) << "each missing sound has its line";
    EXPECT_EQ(audio->CountCalls("PlayEffect"), 0);
    // Loaded again it plays; gone once more, it is told once more.
    AndroidSoundTool::Instance().LoadSound(Const::Sound::Swap, "wav");
    s.PlayOneShot(Const::Sound::Swap, 1);
    EXPECT_EQ(audio->CountCalls("PlayEffect"), 1);
    AndroidSoundTool::Instance().UnloadSound(Const::Sound::Swap);
    s.PlayOneShot(Const::Sound::Swap, 1);
    EXPECT_EQ(log.Count("sound swap is not loaded"), 2);
    // The next run of the game (a pool of its own) tells it again.
    AndroidSoundTool::DestroyInstance();
    // Instance makes a new pool here, and nothing has preloaded it since Sounds is not called
    // again, so swap is missing without an unload.
    AndroidSoundTool::Instance().PlaySound(Const::Sound::Swap, 1);
    EXPECT_EQ(log.Count("sound swap is not loaded"), 3);
    AndroidSoundTool::Instance().LoadSound("no_such_sound", "wav");
    EXPECT_EQ(log.Count("no_such_sound.wav"), 1);
    EXPECT_EQ(AndroidSoundTool::Instance().GetSoundId("no_such_sound"), -1);
}

TEST_F(SoundFixture, MusicSwitchMutesAndUnmutesWithoutStoppingAndTellsListeners) {
    SoundManager& s = Sounds();
    std::vector<bool> heard;
    int owner = 0;
    s.OnMusicStateChange.Add(Callback<bool>(&owner, "heard", [&](bool on) { heard.push_back(on); }));
    s.PlayMusic("bgm_air");
    ASSERT_TRUE(audio->IsMusicPlaying());
    // A track started by name loops, unlike those the playlist starts, which must end for the next
    // one to follow.
    EXPECT_TRUE(audio->Calls().back().loop);

    s.SetMusicState(false);
    EXPECT_EQ(audio->MusicVolume(), 0.0f);
    EXPECT_TRUE(audio->IsMusicPlaying()) << "muted, not stopped: the playlist keeps its place";
    s.SetMusicState(true);
    EXPECT_EQ(audio->MusicVolume(), 1.0f);
    EXPECT_EQ(audio->MusicPath(), SoundManager::SoundPath("bgm_air"));
    // Just the two switch changes are heard; starting the track in between tells the listeners
    // nothing.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    // The lambda differs from the one that was added, yet the removal works: a callback is matched
    // by its owner and its name, not by its function.
    s.OnMusicStateChange.Remove(Callback<bool>(&owner, "heard", [](bool) {}));
    s.SetMusicState(false);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SoundFixture, PlayMusicByNameLoadsOnceAndReleasesTheTrackItReplaces) {
    SoundManager& s = Sounds();
    s.PlayMusic("bgm_air");
    s.PlayMusic("bgm_air");
    s.PlayMusic("");
    // Of the three requests the second names the track already playing and the third is empty, so
    // one load and one start remain.
    EXPECT_EQ(audio->CountCalls("LoadClip", "/bgm_air.wav"), 1);
    EXPECT_EQ(audio->CountCalls("PlayMusic"), 1);

    // The id is copied before the switch, because CurrentMusic describes the new track afterwards.
    // A length of 0 for the old id then shows that its clip was released.
    engine::AudioClipId air = s.CurrentMusic().id;
    s.PlayMusic("bgm_cello");
    EXPECT_EQ(audio->CountCalls("UnloadClip", "/bgm_air.wav"), 1);
    EXPECT_EQ(audio->ClipLength(air), 0.0f);
    EXPECT_EQ(s.CurrentMusic().name, "bgm_cello");

    // Asking again for the clip that plays must not free it under the player.
    AudioClip cello = s.CurrentMusic();
    s.PlayMusic(cello);
    EXPECT_GT(audio->ClipLength(cello.id), 0.0f);
    EXPECT_TRUE(audio->IsMusicPlaying());
}

TEST_F(SoundFixture, UnreadableTrackLogsErrorAndPathAndCallsNothing) {
    SoundManager& s = Sounds();
    LogCapture log;
    bool called = false;
    s.LoadMusic("bgm_missing", [&](const AudioClip&) { called = true; });
    EXPECT_FALSE(called);
    // This must be an ASSERT: without a captured line, the index 0 below would be out of range.
    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_EQ(log.Lines()[0].text, "cannot open file " + SoundManager::SoundPath("bgm_missing"));
}

TEST_F(SoundFixture, OnDemandEffectsLoadOnceAndAreCleanedNewestFirst) {
    SoundManager& s = Sounds();
    s.LoadTmpAudioClip("win");
    s.LoadTmpAudioClip("lose");
    s.LoadTmpAudioClip("win");
    EXPECT_EQ(audio->CountCalls("LoadClip", "/win.wav"), 2) << "once by the pool, once on demand";
    EXPECT_EQ(s.Loader().TmpAudios(), (std::vector<std::string>{"win", "lose"}));
    // Clearing the record makes the two unloads the first entries, so their order can be read at
    // index 0 and 1: loaded as win, lose, released as lose, win.
    audio->ClearCalls();
    s.CleanTmpAudioClip();
    ASSERT_EQ(audio->CountCalls("UnloadClip"), 2);
    EXPECT_NE(audio->Calls()[0].path.find("lose.wav"), std::string::npos);
    EXPECT_NE(audio->Calls()[1].path.find("win.wav"), std::string::npos);
    EXPECT_EQ(s.Loader().Find("win"), nullptr);
    EXPECT_TRUE(s.Loader().TmpAudios().empty());
    EXPECT_GT(AndroidSoundTool::Instance().GetSoundId("win"), 0) << "the pool's copy stays";
}

TEST_F(SoundFixture, PlaylistPlaysEveryTrackOnceBeforeRepeatingInTheSameOrder) {
    Sounds();
    for (std::string_view name : Const::Sound::BgmList)
        audio->SetClipLength(SoundManager::SoundPath(name), 2.0f);  // short tracks keep the test quick
    PlayRandomBGM& bgm = PlayRandomBGM::Instance();
    bgm.Initialize();
    // The list is copied before sorting, since the manager's own order is compared with the tracks
    // played further down. Sorted, it must hold each index from 0 to 4 once.
    std::vector<int> sorted = bgm.RandomList();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));

    bgm.StartPlayMusic();
    std::vector<std::string> played{audio->MusicPath()};
    // 60 * 21 frames are 21 seconds. Tracks of 2 seconds start at about 0, 2, 4 and so on, the
    // tenth at about 18, which leaves room for a few frames lost at each change and still gives
    // two full rounds.
    for (int frame = 0; frame < 60 * 21; ++frame) {
        Frame();
        // Only a change of path is noted, and the empty path between two tracks is skipped. A
        // track following itself would go unseen here.
        if (audio->MusicPath() != played.back() && !audio->MusicPath().empty())
            played.push_back(audio->MusicPath());
    }
    ASSERT_GE(played.size(), 10u);
    EXPECT_EQ(std::set<std::string>(played.begin(), played.begin() + 5).size(), 5u);
    // Entry 5 must equal entry 0, entry 6 entry 1 and so on: the second round keeps the order and
    // is not shuffled anew.
    for (size_t i = 5; i < played.size(); ++i) EXPECT_EQ(played[i], played[i - 5]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(played[i], SoundManager::SoundPath(Const::Sound::BgmList[bgm.RandomList()[i]]));
    for (const engine::AudioCall& c : audio->Calls()) {
        if (c.op == "PlayMusic") {
            EXPECT_FALSE(c.loop);
        }
    }
    // The 13 preloaded effects plus at most the one track now playing.
    EXPECT_LE(audio->LoadedClipCount(), 13 + 1) << "a finished track is released";
}

TEST_F(SoundFixture, PlaylistKeepsAdvancingWhileMutedAndStopsAtAMissingTrack) {
    Sounds();
    PlayRandomBGM& bgm = PlayRandomBGM::Instance();
    bgm.Initialize();
    for (std::string_view name : Const::Sound::BgmList)
        audio->SetClipLength(SoundManager::SoundPath(name), 1.0f);
    SoundManager::Instance().SetMusicState(false);
    bgm.StartPlayMusic();
    // 185 frames are a little over 3 seconds, so tracks of 1 second start at about 0, 1, 2 and 3,
    // giving four starts. The 5 extra frames absorb rounding and the delay at each change.
    for (int frame = 0; frame < 60 * 3 + 5; ++frame) Frame();
    EXPECT_EQ(audio->CountCalls("PlayMusic"), 4);

    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicVolume(), 0.0f);

    // The fifth track will not load: the error line, and no timer for it, so nothing plays after it.
    const std::string fifth = SoundManager::SoundPath(Const::Sound::BgmList[bgm.RandomList()[4]]);
    // The error is set while the fourth track plays, before the fifth is due. Earlier tracks load
    // normally, so the failure falls on a known place in the list.
    audio->SetLoadError(fifth, "disk on fire");
    LogCapture log;
    for (int frame = 0; frame < 60 * 5; ++frame) Frame();
    EXPECT_EQ(log.Count("disk on fire " + fifth), 1);
    EXPECT_EQ(audio->CountCalls("PlayMusic"), 4);
    // With no timer left nothing can move the playlist on, however many frames follow.
    EXPECT_EQ(Scheduler::Instance().TimerEntryCount(), 0u);
}

TEST_F(SoundFixture, VibrationObeysItsSwitchAndStartsAtMostOnceEveryTwoFrames) {
    VibratorTool& v = VibratorTool::Instance();
    v.StartVibrator();
    v.StartVibrator();  // same frame: one vibration
    EXPECT_EQ(vibrator->Count(), 0) << "the vibration starts on the next frame";
    Frame();
    EXPECT_EQ(vibrator->Count(), 1);
    EXPECT_EQ(vibrator->LastMilliseconds(), 50);
    EXPECT_EQ(vibrator->LastAmplitude(), 6);
    v.StartVibrator();  // still pending: ignored
    Frame();
    // Two frames after the first request the pacing has run out. The request made in between was
    // dropped, not queued, so the total below is 2 and not 3.
    EXPECT_EQ(v.PendingFrames(), 0);
    v.StartVibrator();
    Frame();
    Frame();
    EXPECT_EQ(vibrator->Count(), 2);

    v.SetVibatorState(false);
    v.StartVibrator();
    Frame();
    // A request accepted by mistake would have started on the first of these two frames.
    Frame();
    EXPECT_EQ(vibrator->Count(), 2);
}
