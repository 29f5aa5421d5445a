// Short vibrations when the player selects or merges numbers, paced so that at most one starts every two
// frames, and the persisted vibration switch. A process-wide Singleton until the scene tree lands; it runs
// its frame step from the scheduler's per-frame list.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/Singleton.h"

class PrefsBool;

class VibratorTool : public Singleton<VibratorTool> {
    friend class Singleton<VibratorTool>;

  public:
    static constexpr std::string_view key_VibatorState = "key_VibatorState";
    static constexpr int64_t kShockMilliseconds = 50;
    static constexpr int kShockAmplitude = 6;

    ~VibratorTool() override;

    // Asks for a vibration: ignored while the switch is off or one is pending.
    void StartVibrator();
    // The frame step: vibrates on the first frame after a request, clears the request on the second.
    void Update();
    void SetVibrator(int64_t time, int amplitude);

    void SetVibatorState(bool state);
    bool GetVibatorState() const { return _vibatorState; }
    int PendingFrames() const { return _needVivrate; }

  private:
    VibratorTool();

    std::unique_ptr<PrefsBool> _stateValue;
    bool _vibatorState = true;
    int _needVivrate = 0;
};
