/*
 * Holds the process-wide output pointer; Install(nullptr) brings back the same fallback recorder,
 * earlier plays included.
 */
#include "platform/Audio.h"

namespace nc {

namespace {
AudioOutput* g_output = nullptr;
}

void Audio::Install(AudioOutput* output) {
    g_output = output;
}

AudioOutput& Audio::Output() {
    if (g_output) return *g_output;
    static RecordingAudio fallback;
    return fallback;
}

}  // namespace nc
