// The device's vibration service: a shock of a duration and an amplitude. Desktops have none, so the default
// output only counts what was asked for (which is also what tests read).
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Vibrator {
  public:
    virtual ~Vibrator() = default;
    virtual void StartShock(int64_t milliseconds, int amplitude) = 0;

    // The current service. Never null: before one is installed, a RecordingVibrator answers.
    static Vibrator& Current();
    static std::unique_ptr<Vibrator> Install(std::unique_ptr<Vibrator> vibrator);
};

// Vibrates nothing; remembers how many shocks were asked for and the last one.
class RecordingVibrator : public Vibrator {
  public:
    void StartShock(int64_t milliseconds, int amplitude) override {
        ++_count;
        _lastMilliseconds = milliseconds;
        _lastAmplitude = amplitude;
    }
    int Count() const { return _count; }
    int64_t LastMilliseconds() const { return _lastMilliseconds; }
    int LastAmplitude() const { return _lastAmplitude; }

  private:
    int _count = 0;
    int64_t _lastMilliseconds = 0;
    int _lastAmplitude = 0;
};

}  // namespace engine
