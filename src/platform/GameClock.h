// The one game clock. The host advances it by each frame's duration; game code reads it and
// never the system clock. Time is kept in integer microseconds so hours of idle play lose no
// precision; frame times are handed out as float seconds.
#pragma once

#include <cmath>
#include <cstdint>

namespace nc {

inline int64_t SecondsToMicros(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e6));
}

class GameClock {
public:
    void Advance(float deltaSeconds) {
        int64_t step = deltaSeconds > 0 ? SecondsToMicros(deltaSeconds) : 0;
        _nowMicros += step;
        _deltaSeconds = static_cast<float>(step) * 1e-6f;
        ++_frameCount;
    }
    int64_t NowMicros() const { return _nowMicros; }
    const int64_t* NowMicrosPointer() const { return &_nowMicros; }
    double TimeSeconds() const { return static_cast<double>(_nowMicros) * 1e-6; }
    float DeltaTime() const { return _deltaSeconds; }
    // Frames started so far; the first frame is number 1.
    uint64_t FrameCount() const { return _frameCount; }

private:
    int64_t _nowMicros = 0;
    float _deltaSeconds = 0;
    uint64_t _frameCount = 0;
};

}  // namespace nc
