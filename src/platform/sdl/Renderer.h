// Draws the world's drawing model with SDL's 2D renderer: field sprites and field texts sorted by
// their sorting order, then the interface in hierarchy order on top, through the camera.
//
// Pictures load once per asset id (assets/art/<id>.png, else .svg, which the build rasterises
// ahead into its own folder) and stay cached; a missing
// picture is drawn as a marked box and logged once. Texts come from the text cache, so labels
// that do not change cost a texture copy per frame.
//
// With SDL's software renderer every scaled copy resamples the picture on the CPU, every frame.
// There the renderer keeps each picture at the sizes it is drawn in two frames running (smoothly
// resampled once, and dropped when it has not been drawn for a while), so a frame is plain
// copies, while a size that changes every frame (a pulse) is left to SDL's scaled copy; and pictures
// without a transparent pixel are copied without blending while they are drawn opaque.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace nc {

class World;
class GameObject;
class Component;
class TextCache;
class FontLibrary;
class TextLabel;

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to the camera's colour and draws everything (no present).
    void Draw(World& world);
    // A line of text at the top left, over everything (the frame-time overlay).
    void DrawOverlay(std::string_view text);

    struct SpriteInfo {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;      // pixels
        bool opaque = false;            // no pixel of it is transparent
        SDL_Surface* pixels = nullptr;  // software rendering: the picture, to resample from
    };
    const SpriteInfo& Sprite(std::string_view id);
    // Pixels of the output per world unit, as of the last Draw.
    float pixelsPerUnit() const { return _ppu; }
    // Pictures copied by the last Draw, and resampled copies kept (software drawing).
    int copiesLastFrame() const { return _copiesLastFrame; }
    size_t resampledCount() const { return _resamples.size(); }

private:
    struct Item {
        int order;
        uint32_t seq;
        const Component* component;
        int kind;  // 0 sprite, 1 text, 2 image
        int clip;  // index in _clips, -1 for none
    };
    struct ClipRect {
        Vector2 min, max;  // world units
    };
    void Collect(const GameObject& o, bool inCanvas, int clip);
    void SetClip(int clip);
    void DrawSprite(const Component& c);
    void DrawImage(const Component& c);
    void DrawText(const TextLabel& label);
    void DrawRadial(SDL_Texture* tex, float x0, float y0, float x1, float y1, float fill, Color color);
    Vector2 ToPixels(Vector3 world) const;
    // Copies src of the picture to dst, tinted; software rendering copies a picture kept at
    // dst's size when it can.
    void Copy(const SpriteInfo& info, const SDL_Rect& src, const SDL_FRect& dst, Color tint, double angle,
              int flip);
    // The picture as the build rasterised it from its SVG, when that is still current.
    static SDL_Surface* RasterisedAtBuild(std::string_view id);
    SDL_Texture* Resampled(const SpriteInfo& info, const SDL_Rect& src, int w, int h);
    void DropUnusedResamples();

    SDL_Renderer* _renderer;
    std::unique_ptr<TextCache> _text;
    std::map<std::string, SpriteInfo, std::less<>> _sprites;
    SpriteInfo _missing;
    std::vector<Item> _world, _ui;
    std::vector<ClipRect> _clips;
    int _currentClip = -1;
    uint32_t _seq = 0;
    float _ppu = 96;
    bool _geometryFailed = false;
    bool _software = false;
    uint64_t _frame = 0;
    int _copies = 0, _copiesLastFrame = 0;
    struct ResampleKey {
        const SDL_Texture* texture;
        int x, y, w, h;     // the part of the picture
        int width, height;  // the size it is drawn at
        bool operator<(const ResampleKey& o) const;
    };
    struct Resample {
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
    };
    std::map<ResampleKey, Resample> _resamples;
    // Sizes asked for lately that had no resampled copy yet, a few frames' worth.
    struct Ask {
        ResampleKey key{};
        uint64_t frame = 0;
        bool used = false;
    };
    std::array<Ask, 1024> _asks{};  // more than a window's pictures
    size_t _nextAsk = 0;
    // Opaque pictures of the interface (Image::opaqueInset) this frame: their inner rectangle in
    // pixels and their place in the interface's drawing order.
    struct Occluder {
        size_t uiIndex;
        float x0, y0, x1, y1;
    };
    std::vector<Occluder> _occluders;
    size_t _drawing = 0;  // the interface item being drawn; kWorldItem while the field is
    static constexpr size_t kWorldItem = static_cast<size_t>(-1);
    // Whether a picture drawn at dst, now, lies wholly under an opaque picture drawn later.
    bool Hidden(const SDL_FRect& dst) const;
    void FindOccluders();
    int _w = 540, _h = 960;
    Vector3 _cam;
    float _halfW = 2.8f, _halfH = 5;
};

}  // namespace nc
