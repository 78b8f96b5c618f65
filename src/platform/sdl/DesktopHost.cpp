#include "platform/sdl/DesktopHost.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/WindowSize.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlAudio.h"

namespace nc {

namespace {
constexpr float kFixedStep = 1.0f / 60.0f;
constexpr float kLongestStep = 0.1f;       // after a stall the game steps at most this far
constexpr int kOverlayRefreshFrames = 30;  // the frame-stats line changes twice a second

// CPU time used by every thread of the process, in milliseconds.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A machine without a GPU has no DRM render node; its GL driver (Mesa's llvmpipe) rasterises
// on the CPU, which SDL's own software renderer does at a fraction of the cost and memory. A GL
// forced onto the CPU counts as none.
bool HasGpu() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string_view(forced) != "0") return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

double Median(std::array<float, 1024> values, size_t n) {
    if (n == 0) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n / 2),
                     values.begin() + static_cast<std::ptrdiff_t>(n));
    return values[n / 2];
}
}  // namespace

DesktopHost::DesktopHost(Config config) : _config(std::move(config)) {
    Prefs::Install(_config.store);
    Random::InitState(_config.seed);
    _world = std::make_unique<World>();
    _world->application().systemLanguage = _config.systemLanguage;
    // Pages open in the desktop's browser. Only web addresses are handed on: an address comes
    // from the settings file or a server's answer, and must not start a local program or file.
    _world->application().urlOpener = [](const std::string& url) {
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
            Log::Warning("[DesktopHost] not opening '" + url + "': only http and https addresses are opened");
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0)
            Log::Warning("[DesktopHost] cannot open " + url + ": " + SDL_GetError());
    };
    _world->application().clipboardReader = [] {
        char* text = SDL_GetClipboardText();  // "" (never null) when empty or on failure
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    };
    _world->application().clipboardWriter = [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        Log::Warning(std::string("[DesktopHost] cannot set the clipboard: ") + SDL_GetError());
        return false;
    };
    if (_config.now)
        _wall = std::make_unique<OffsetWallClock>(*_config.now, _world->clock().NowMicrosPointer());
    else
        _wall = std::make_unique<SystemWallClock>();
    LocalTime::Install(_wall.get());
}

DesktopHost::~DesktopHost() {
    _world.reset();
    Audio::Install(nullptr);
    _renderer.reset();
    _fonts.reset();
    _audio.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    LocalTime::Install(nullptr);
    Prefs::Install(nullptr);
}

bool DesktopHost::Open(std::string& error) {
    _openCounter = SDL_GetPerformanceCounter();
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches, once
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    const bool offscreen = !_config.screenshotPath.empty();
    // Without a display SDL falls back to a driver that draws nowhere: a screenshot still works
    // there, a game would run unseen for ever. Asking for such a driver by name is allowed.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (!offscreen && (driver == "offscreen" || driver == "dummy") && !(requested && *requested)) {
        error = "no display to open the window on (DISPLAY and WAYLAND_DISPLAY lead to none)";
        return false;
    }
    _software = _config.renderer == "software" || (_config.renderer == "auto" && !HasGpu());
    if (_software) {
        // Straight into the window's own pixels: SDL would otherwise back the window with a GL
        // texture, which loads the GL driver after all.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    // A screenshot keeps the configured size; a window fits the display it opens on.
    WindowRect rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                    _config.width, _config.height};
    SDL_Rect usable;
    if (!offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        rect = FirstWindowRect({usable.x, usable.y, usable.w, usable.h}, _config.width, _config.height);
    _window = SDL_CreateWindow("Nine Chests", rect.x, rect.y, rect.width, rect.height, flags);
    if (!_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(_window, std::min(270, rect.width), std::min(480, rect.height));
    const Uint32 vsync = offscreen ? 0 : SDL_RENDERER_PRESENTVSYNC;
    if (!_software)
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | vsync | SDL_RENDERER_TARGETTEXTURE);
    if (!_sdl) {
        _software = true;
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_sdl) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // The software renderer reports vsync but presents at once (an X server's shared pixels
    // have no display to wait for): it is paced by the loop.
    _vsync =
        !_software && SDL_GetRendererInfo(_sdl, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(std::string("[DesktopHost] drawing with ") + (info.name ? info.name : "?") +
              (_vsync ? ", vsync" : ", paced by the loop"));
    // Audio opens after the first frame is on screen: probing for a device can take a good
    // part of a second on a machine without one, and the window should not wait for that.
    _audioPending = _config.audio && !offscreen;
    _fonts = std::make_unique<FontLibrary>();
    _renderer = std::make_unique<Renderer>(_sdl, *_fonts);
    UpdateScreenSize();
    _running = true;
    _lastCounter = SDL_GetPerformanceCounter();
    return true;
}

void DesktopHost::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    _world->camera().SetScreenSize(w, h);
}

void DesktopHost::Quit() {
    if (!_running) return;
    // Closing the window is quitting the game: the quit event lets it save.
    _world->SendApplicationQuit();
    _running = false;
}

void DesktopHost::HandleEvents() {
    SDL_Event e;
    Input& input = _world->input();
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(_window, &winW, &winH);
    SDL_GetRendererOutputSize(_sdl, &outW, &outH);
    const float sx = static_cast<float>(outW) / static_cast<float>(std::max(winW, 1));
    const float sy = static_cast<float>(outH) / static_cast<float>(std::max(winH, 1));
    // Window coordinates (top left, y down) to screen pixels (bottom left, y up).
    auto toScreen = [&](float x, float y) { return Vector2{x * sx, static_cast<float>(outH) - y * sy}; };

    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Quit();
                break;
            case SDL_WINDOWEVENT:
                // The window's pixels may have been replaced (a new size, shown again).
                if (_renderer) _renderer->RedrawAll();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !_minimised) {
                    _minimised = true;
                    _world->SendApplicationPause(true);
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                            e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           _minimised) {
                    _minimised = false;
                    _world->SendApplicationPause(false);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateScreenSize();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    _mouseDown = true;
                    input.QueuePress(
                        0, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEWHEEL: {
                // A wheel notch scrolls the list under the pointer; positive is towards the user.
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                float notches = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                input.QueueWheel(toScreen(static_cast<float>(mx), static_cast<float>(my)), notches);
                break;
            }
            case SDL_MOUSEMOTION:
                if (_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                    input.QueueMove(0,
                                    toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && _mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                    _mouseDown = false;
                    input.QueueRelease(
                        0, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch fingers take the engine's finger slots in order of arrival.
                int64_t id = static_cast<int64_t>(e.tfinger.fingerId) + 1;
                int slot = -1;
                for (int i = 0; i < 10; ++i)
                    if (_fingers[i] == id) slot = i;
                Vector2 p{e.tfinger.x * static_cast<float>(outW),
                          (1.0f - e.tfinger.y) * static_cast<float>(outH)};
                if (e.type == SDL_FINGERDOWN && slot < 0) {
                    for (int i = 0; i < 10 && slot < 0; ++i)
                        if (_fingers[i] == 0 && !(i == 0 && _mouseDown)) slot = i;
                    if (slot < 0) break;
                    _fingers[slot] = id;
                    input.QueuePress(slot, p);
                } else if (slot >= 0 && e.type == SDL_FINGERMOTION) {
                    input.QueueMove(slot, p);
                } else if (slot >= 0 && e.type == SDL_FINGERUP) {
                    input.QueueRelease(slot, p);
                    _fingers[slot] = 0;
                }
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    input.QueueKey(KeyCode::Escape);
                else if (e.key.keysym.sym == SDLK_BACKSPACE)
                    input.QueueKey(KeyCode::Backspace);
                else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    input.QueueKey(KeyCode::Return);
                else if (e.key.keysym.sym == SDLK_F1)
                    input.QueueKey(KeyCode::F1);
                else if (e.key.keysym.sym == SDLK_F2)
                    input.QueueKey(KeyCode::F2);
                else if (e.key.keysym.sym == SDLK_F3)
                    input.QueueKey(KeyCode::F3);
                break;
            case SDL_TEXTINPUT:
                input.QueueText(e.text.text);
                break;
            case SDL_APP_LOWMEMORY:
                _world->SendLowMemory();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                _world->SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                _world->SendApplicationPause(false);
                break;
            default:
                break;
        }
    }
}

void DesktopHost::Draw() {
    _renderer->Draw(*_world);
    if (_config.frameStats) {
        // A new line (and so a new text texture) only every few frames: the overlay should not
        // weigh on the frames it measures.
        if (_frames % kOverlayRefreshFrames == 0 || _overlayLine.empty()) {
            char line[128];
            std::snprintf(line, sizeof line, "frame %.2f ms  median %.2f  worst %.2f  cpu %.2f",
                          _frameMs[(_frames + 1023) % 1024], MedianFrameMs(), WorstFrameMs(),
                          MedianFrameCpuMs());
            _overlayLine = line;
        }
        _renderer->DrawOverlay(_overlayLine);
    }
    _renderer->Finish();
}

bool DesktopHost::Tick() {
    if (!_running) return false;
    const bool screenshot = !_config.screenshotPath.empty();
    uint64_t start = SDL_GetPerformanceCounter();
    const double cpuStart = ProcessCpuMs();
    HandleEvents();
    if (!_running) return false;

    float dt = kFixedStep;
    if (!screenshot) {
        dt = static_cast<float>(static_cast<double>(start - _lastCounter) /
                                static_cast<double>(SDL_GetPerformanceFrequency()));
        dt = std::clamp(dt, 0.0f, kLongestStep);
    }
    _lastCounter = start;
    _world->Tick(dt);

    const bool done = (_config.seconds && _world->clock().TimeSeconds() >= *_config.seconds - 1e-9) ||
                      _world->application().quitRequested();
    // A screenshot run draws only its last frame.
    if (!screenshot || done) Draw();

    uint64_t end = SDL_GetPerformanceCounter();
    float ms = static_cast<float>(static_cast<double>(end - start) * 1000.0 /
                                  static_cast<double>(SDL_GetPerformanceFrequency()));
    _frameMs[_frames % _frameMs.size()] = ms;
    if (_frames == 0)
        _firstFrameMs = static_cast<double>(end - _openCounter) * 1000.0 /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    ++_frames;

    if (screenshot && done) {
        if (!SaveScreenshot(_config.screenshotPath))
            Log::Error("[DesktopHost] cannot write " + _config.screenshotPath);
        Quit();
        return false;
    }
    if (!screenshot) {
        SDL_RenderPresent(_sdl);
        _frameCpuMs[(_frames - 1) % _frameCpuMs.size()] = static_cast<float>(ProcessCpuMs() - cpuStart);
        // Without vsync the loop would spin as fast as it can draw: hold it to the frame rate.
        if (!_vsync) {
            const double frameSeconds = 1.0 / std::max(1, _world->application().targetFrameRate);
            const uint64_t due =
                start +
                static_cast<uint64_t>(frameSeconds * static_cast<double>(SDL_GetPerformanceFrequency()));
            const uint64_t now = SDL_GetPerformanceCounter();
            if (now < due)
                std::this_thread::sleep_for(std::chrono::duration<double>(
                    static_cast<double>(due - now) / static_cast<double>(SDL_GetPerformanceFrequency())));
        }
    }
    if (_audioPending && _frames >= 1) {
        _audioPending = false;
        _audio = std::make_unique<SdlAudio>();
        // Keep the mute choices the game made before the device was open.
        _audio->SetEffectsMuted(Audio::Output().EffectsMuted());
        _audio->SetMusicMuted(Audio::Output().MusicMuted());
        Audio::Install(_audio.get());
    }
    if (done) {
        Quit();
        return false;
    }
    return true;
}

void DesktopHost::Run() {
    while (Tick()) {
    }
}

void DesktopHost::DrawNow() {
    Draw();
}

bool DesktopHost::ReadPixels(std::vector<uint32_t>& out, int& width, int& height) {
    SDL_GetRendererOutputSize(_sdl, &width, &height);
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width * 4) == 0;
}

bool DesktopHost::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

double DesktopHost::MedianFrameCpuMs() const {
    return Median(_frameCpuMs, std::min<size_t>(_frames, _frameCpuMs.size()));
}

double DesktopHost::MedianFrameMs() const {
    return Median(_frameMs, std::min<size_t>(_frames, _frameMs.size()));
}

double DesktopHost::WorstFrameMs() const {
    size_t n = std::min<size_t>(_frames, _frameMs.size());
    return n ? *std::max_element(_frameMs.begin(), _frameMs.begin() + n) : 0;
}

}  // namespace nc
