// Vibration pacing and switch (see VibratorTool.h).
#include "foundation/VibratorTool.h"

#include <string>

#include "engine/platform/Vibrator.h"
#include "foundation/PrefsValue.h"
#include "foundation/Scheduler.h"

VibratorTool::VibratorTool() {
    _stateValue = std::make_unique<PrefsBool>(std::string(key_VibatorState), true);
    _vibatorState = _stateValue->GetValue();
    // The scheduler calls Update through this entry, and the destructor removes it by passing the
    // same object and method, so both must change together.
    Scheduler::Instance().AddUpdator(OnScheduler(this, &VibratorTool::Update));
}

VibratorTool::~VibratorTool() {
    Scheduler::Instance().RemoveUpdator(OnScheduler(this, &VibratorTool::Update));
}

void VibratorTool::StartVibrator() {
    // Only a counter at 0 accepts a request. Update vibrates at 2 and leaves 1, then the next step
    // leaves 0, so a call made at 1 is dropped.
    if (_vibatorState && _needVivrate <= 0) _needVivrate = 2;
}

void VibratorTool::Update() {
    if (_needVivrate <= 0) return;
    if (_needVivrate == 2) SetVibrator(kShockMilliseconds, kShockAmplitude);
    --_needVivrate;
}

void VibratorTool::SetVibrator(int64_t time, int amplitude) {
    engine::Vibrator::Current().StartShock(time, amplitude);
}

void VibratorTool::SetVibatorState(bool state) {
    _vibatorState = state;
    _stateValue->SetValue(state);
}
