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
//
// A frame is drawn in two steps: Draw (and DrawOverlay) list what the frame is made of, Finish
// puts it into the pixels. The software renderer draws into the window's own pixels, which keep
// the last frame, so Finish redraws only the rectangles where the list differs from the last
// frame's (a picture moved, faded, changed or went; a text changed), each rectangle from its
// background up with everything that reaches into it, in the same order. An open window over a
// quiet field thus costs little more than listing it. Pictures that SDL scales, turns or fills
// as a fan are redrawn whole or not at all, since SDL's result for them at a pixel depends on
// the clipping; everything else is exact under any clipping, so the pixels are those of a whole
// redraw.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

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

    // Lists the frame: the camera's colour, the field, the interface.
    void Draw(World& world);
    // A line of text at the top left, over everything (the frame-time overlay); after Draw.
    void DrawOverlay(std::string_view text);
    // Puts the listed frame into the renderer's pixels (no present).
    void Finish();
    // The next Finish draws the whole frame (the window's pixels were lost or replaced).
    void RedrawAll() { _redrawAll = true; }

    struct SpriteInfo {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;      // pixels
        bool opaque = false;            // no pixel of it is transparent
        SDL_Surface* pixels = nullptr;  // software rendering: the picture, to resample from
        uint64_t serial = 0;            // see NextTextureSerial
    };
    const SpriteInfo& Sprite(std::string_view id);
    // Pixels of the output per world unit, as of the last Draw.
    float pixelsPerUnit() const { return _ppu; }
    // Pictures the last frame is made of, and resampled copies kept (software drawing).
    int copiesLastFrame() const { return _copiesLastFrame; }
    size_t resampledCount() const { return _resamples.size(); }
    // Pixels the last Finish drew afresh (the whole screen when it redrew everything).
    int64_t redrawnPixelsLastFrame() const { return _redrawnPixels; }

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
    // One drawing call of the frame, with everything its pixels depend on.
    struct Op {
        enum class Kind : uint8_t { Copy, CopyEx, Fill, Geometry };
        Kind kind = Kind::Copy;
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool blend = true;
        bool hasSrc = false, hasClip = false;
        // SDL's result depends on the clipping beyond cutting it: redrawn whole or not at all.
        bool whole = false;
        int flip = 0;
        SDL_Texture* texture = nullptr;  // only drawn in the frame that listed it
        uint64_t serial = 0;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_Rect clip{};    // pixels
        SDL_Rect bounds{};  // pixels it may touch: within the clip and the screen
        uint32_t firstVertex = 0, vertexCount = 0;
        uint64_t vertexHash = 0;
        uint64_t hash = 0;
        bool Same(const Op& o) const;
    };
    // Lists a one-to-one copy as the blended frame around insetPx and the unblended inside;
    // false when the inside is empty.
    bool CopyInPieces(const Op& op, float insetPx);
    // Lists the op with the clip that is current; an op that can touch no pixel is left out.
    void Add(Op op, float x0, float y0, float x1, float y1);
    void Execute(const Op& op, const SDL_Rect* within);
    void SetSdlClip(const SDL_Rect* rect);
    // Adds the rectangles where this frame's list differs from the last one's to _dirty.
    void FindChanges();
    void AddDirty(const SDL_Rect& r);
    // Makes _dirty disjoint, few, and whole around the ops that must be drawn whole.
    void SettleDirty();
    void RedrawRect(const SDL_Rect& r);

    void Collect(const GameObject& o, bool inCanvas, int clip);
    void SetClip(int clip);
    void DrawSprite(const Component& c);
    void DrawImage(const Component& c);
    void DrawText(const TextLabel& label);
    void DrawRadial(const SpriteInfo* picture, float x0, float y0, float x1, float y1, float fill,
                    Color color);
    Vector2 ToPixels(Vector3 world) const;
    // Copies src of the picture to dst, tinted; software rendering copies a picture kept at
    // dst's size when it can. A picture opaque inside dst shrunk by opaqueInsetPx is copied
    // there without blending, and blended only around it.
    void Copy(const SpriteInfo& info, const SDL_Rect& src, const SDL_FRect& dst, Color tint, double angle,
              int flip, float opaqueInsetPx = -1);
    // The picture as the build rasterised it from its SVG, when that is still current.
    static SDL_Surface* RasterisedAtBuild(std::string_view id);
    SDL_Texture* Resampled(const SpriteInfo& info, const SDL_Rect& src, int w, int h, uint64_t& serial);
    void DropUnusedResamples();

    SDL_Renderer* _renderer;
    std::unique_ptr<TextCache> _text;
    std::map<std::string, SpriteInfo, std::less<>> _sprites;
    SpriteInfo _missing;
    std::vector<Item> _world, _ui;
    std::vector<ClipRect> _clips;
    int _currentClip = -1;  // while listing
    bool _hasClip = false;
    SDL_Rect _clipPx{};
    bool _sdlClipOn = false;  // the SDL renderer's clip while drawing
    SDL_Rect _sdlClip{};
    std::vector<Op> _ops, _lastOps;
    std::vector<SDL_Vertex> _vertices;
    std::vector<std::pair<uint64_t, uint32_t>> _lastByHash;  // hash, index in _lastOps; sorted
    std::vector<uint8_t> _matched;                           // per last op
    std::vector<SDL_Rect> _dirty;
    Uint8 _bg[3] = {0, 0, 0}, _lastBg[3] = {0, 0, 0};
    int _lastW = -1, _lastH = -1;
    bool _redrawAll = true;
    int64_t _redrawnPixels = 0;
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
        uint64_t serial = 0;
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
