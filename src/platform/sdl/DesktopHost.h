// The desktop host: a resizable portrait window (9:16, high-DPI aware; the first window as
// large as 540 x 960 fits on the display, see WindowSize.h; screenshots are 540 x 960)
// with SDL2, a vsync'd frame loop, mouse and touch as the engine's touches, Esc and the
// Android back key as the back key, minimise / restore / close as pause / resume / quit, and
// sound through SDL_mixer.
//
// The loop is a per-frame Tick() that returns false once the game should end, so a browser
// build can drive it from its own frame callback. In screenshot mode it runs the given game time
// at fixed 60 fps steps, draws the last frame, writes it as a PNG and stops.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HostLease.h"
#include "platform/LocalTime.h"
#include "platform/Prefs.h"
#include "platform/World.h"

struct SDL_Window;
struct SDL_Renderer;

namespace nc {

class Renderer;
class FontLibrary;
class SdlAudio;

class DesktopHost {
public:
    struct Config {
        int width = 540, height = 960;     // the preferred size; screenshots have exactly this
        std::optional<LocalDateTime> now;  // a fixed start for the device clock; else the system's
        std::string systemLanguage = "English";
        uint64_t seed = 1;
        IPrefStore* store = nullptr;  // not owned; required
        bool frameStats = false;
        // How the window draws: "gpu" (SDL's accelerated renderer), "software" (SDL's software
        // renderer straight into the window, no GL at all) or "auto": software when the machine
        // has no GPU, where a GL driver would only rasterise on the CPU, at a higher cost in
        // time, memory and start-up.
        std::string renderer = "auto";
        std::string screenshotPath;     // screenshot mode when set
        std::optional<double> seconds;  // quit after this much game time
        bool audio = true;
    };

    explicit DesktopHost(Config config);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window; false (with the reason) when no display can be had (a screenshot needs
    // none).
    bool Open(std::string& error);
    World& world() { return *_world; }

    // One frame: events, game step, drawing. False when the game has ended.
    bool Tick();
    // Ticks until the end (desktop).
    void Run();

    // The frame just drawn, written as a PNG.
    bool SaveScreenshot(const std::string& path);
    // Draws the current state now (tests).
    void DrawNow();
    // The frame just drawn as 0xAARRGGBB pixels, row by row from the top.
    bool ReadPixels(std::vector<uint32_t>& out, int& width, int& height);
    FontLibrary& fonts() { return *_fonts; }
    const Renderer& renderer() const { return *_renderer; }
    Renderer& renderer() { return *_renderer; }
    // Median and worst work time (not the vsync wait) of the latest 1024 frames, in milliseconds,
    // up to the present.
    double MedianFrameMs() const;
    double WorstFrameMs() const;
    // Median CPU time of the whole process per frame over the latest 1024 frames, the present
    // included (a software GL driver draws inside it, on threads of its own): what a frame costs
    // the machine.
    double MedianFrameCpuMs() const;
    // Whether the window draws with SDL's software renderer.
    bool softwareRendering() const { return _software; }
    uint64_t frames() const { return _frames; }
    double firstFrameMs() const { return _firstFrameMs; }

private:
    void HandleEvents();
    void Quit();
    void UpdateScreenSize();
    void Draw();

    HostLease _lease{"DesktopHost"};  // first: one host at a time
    Config _config;
    std::unique_ptr<World> _world;
    std::unique_ptr<WallClock> _wall;
    std::unique_ptr<SdlAudio> _audio;
    std::unique_ptr<FontLibrary> _fonts;
    std::unique_ptr<Renderer> _renderer;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    bool _running = false;
    bool _minimised = false;
    bool _audioPending = false;
    bool _mouseDown = false;
    int64_t _fingers[10] = {};  // SDL finger id held in each engine finger slot (0: free)
    uint64_t _lastCounter = 0;
    uint64_t _frames = 0;
    std::array<float, 1024> _frameMs{};     // work time of the latest frames, a ring
    std::array<float, 1024> _frameCpuMs{};  // process CPU time of the latest frames, a ring
    bool _software = false;
    bool _vsync = false;       // the present waits for the display; else the loop paces itself
    std::string _overlayLine;  // the frame-stats line, renewed a few times a second
    double _firstFrameMs = 0;
    uint64_t _openCounter = 0;
};

}  // namespace nc
