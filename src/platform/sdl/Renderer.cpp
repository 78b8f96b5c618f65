/*
 * Draws a World through SDL in two phases. Draw walks the object tree into item lists and turns
 * the items into ops with screen bounds and a hash, but executes none of them; Finish does that,
 * and DrawOverlay belongs between the two. With the software renderer Finish compares the ops with
 * those of the frame before and redraws only the rectangles that changed, and scaled pictures can
 * come from a cache of resampled copies. Ops hold bare texture pointers, so a texture used in a
 * frame must live until Finish has run.
 */
#include "platform/sdl/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/TextRenderer.h"

namespace nc {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The button on the object or its parent tints the object's picture.
const Button* TintingButton(const GameObject& o) {
    if (auto* b = o.GetComponent<Button>()) return b;
    return nullptr;
}

// Resampled copies smaller than this are not worth keeping, nor are any larger than a screen.
constexpr int kLeastResampledPixels = 24 * 24;
constexpr int kMostResampledSide = 4096;
// A resampled copy not drawn for this many frames is dropped (sizes that were passing through a
// tween, windows closed).
constexpr uint64_t kResampleIdleFrames = 180;

// Redrawing more than this share of the screen in pieces costs more than redrawing it whole.
constexpr int64_t kMostPiecewisePercent = 60;
// Changed rectangles are merged down to this many; each costs a pass over the frame's list.
constexpr size_t kMostDirtyRects = 16;
// Past this many changes, or this many apart once merged, the frame is redrawn whole: merging
// them would cost more than it saves (a shaking camera, a field full of flying coins).
constexpr size_t kMostChanges = 256;
constexpr size_t kMostSeparateChanges = 64;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
// Mixes in one byte after another, so order counts. The hash only shortlists ops in FindChanges;
// Op::Same then decides, except that for vertices it compares count and hash rather than the data.
uint64_t HashBytes(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
template <class T>
uint64_t HashOf(uint64_t h, const T& v) {
    return HashBytes(h, &v, sizeof v);
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}
bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Whether every pixel of a 32-bit picture is fully opaque.
bool AllOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

}  // namespace

// Equal ops draw equal pixels. The serial stands in for the texture pointer, because the address
// of a destroyed texture can be given to a new one. src and clip are compared only where they are
// in use, and firstVertex is left out, since the same fan may merely sit elsewhere in this frame's
// vertex list.
bool Renderer::Op::Same(const Op& o) const {
    return kind == o.kind && r == o.r && g == o.g && b == o.b && a == o.a && blend == o.blend &&
           hasSrc == o.hasSrc && hasClip == o.hasClip && flip == o.flip && serial == o.serial &&
           (!hasSrc || SameRect(src, o.src)) && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
           dst.h == o.dst.h && angle == o.angle && (!hasClip || SameRect(clip, o.clip)) &&
           vertexCount == o.vertexCount && vertexHash == o.vertexHash;
}

bool Renderer::ResampleKey::operator<(const ResampleKey& o) const {
    return std::tie(texture, x, y, w, h, width, height) <
           std::tie(o.texture, o.x, o.y, o.w, o.h, o.width, o.height);
}

Renderer::Renderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : _renderer(renderer), _text(std::make_unique<TextCache>(renderer, fonts)) {
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _world.reserve(1024);
    _ui.reserve(1024);
    _ops.reserve(2048);
    _lastOps.reserve(2048);
    _lastByHash.reserve(2048);
    _matched.reserve(2048);
    _dirty.reserve(256);
    _vertices.reserve(1024);
    // The stand-in for a missing picture: a magenta box with a dark cross, plainly wrong on screen.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) {
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        for (int i = 0; i < 16; ++i) {
            SDL_Rect a{i, i, 1, 1}, b{15 - i, i, 1, 1};
            SDL_FillRect(s, &a, SDL_MapRGBA(s->format, 40, 0, 40, 255));
            SDL_FillRect(s, &b, SDL_MapRGBA(s->format, 40, 0, 40, 255));
        }
        _missing.texture = SDL_CreateTextureFromSurface(_renderer, s);
        _missing.width = _missing.height = 16;
        _missing.serial = NextTextureSerial();
        SDL_FreeSurface(s);
    }
}

Renderer::~Renderer() {
    _text.reset();
    for (auto& [key, resample] : _resamples) SDL_DestroyTexture(resample.texture);
    for (auto& [id, info] : _sprites) {
        if (info.texture && info.texture != _missing.texture) SDL_DestroyTexture(info.texture);
        if (info.pixels) SDL_FreeSurface(info.pixels);
    }
    if (_missing.texture) SDL_DestroyTexture(_missing.texture);
}

SDL_Surface* Renderer::RasterisedAtBuild(std::string_view id) {
#ifdef NC_ART_CACHE_DIR
    // Only for the build's own assets, and only while the SVG has not changed since.
    if (Assets::Root() != NC_ASSET_DIR) return nullptr;
    namespace fs = std::filesystem;
    const fs::path cached = fs::path(NC_ART_CACHE_DIR) / (std::string(id) + ".png");
    const fs::path svg = Assets::Path("art/" + std::string(id) + ".svg");
    std::error_code a, b;
    const auto cachedTime = fs::last_write_time(cached, a);
    const auto svgTime = fs::last_write_time(svg, b);
    if (a || b || cachedTime < svgTime) return nullptr;
    return IMG_Load(cached.c_str());
#else
    (void)id;
    return nullptr;
#endif
}

// Loads a picture on first use and caches the result under its id, failures included, so a missing
// file is searched for and logged once. The order is the build's raster, then the PNG, then the
// SVG.
const Renderer::SpriteInfo& Renderer::Sprite(std::string_view id) {
    auto it = _sprites.find(id);
    if (it != _sprites.end()) return it->second;
    SpriteInfo info = _missing;
    SDL_Surface* surface = RasterisedAtBuild(id);
    for (const char* ext : {".png", ".svg"}) {
        if (surface) break;
        std::string path = Assets::Path("art/" + std::string(id) + ext);
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
            surface = IMG_Load_RW(rw, 1);
            if (surface) break;
        }
    }
    if (surface) {
        if (SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, surface)) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            info = {t, surface->w, surface->h};
            info.serial = NextTextureSerial();
            if (_software) {
                // Kept in the one format the resampler takes.
                info.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                info.opaque = info.pixels && AllOpaque(info.pixels);
            }
        }
        SDL_FreeSurface(surface);
    } else {
        Log::Warning("[Renderer] no picture art/" + std::string(id) + ".png or .svg; drawing a marked box");
    }
    return _sprites.emplace(std::string(id), info).first->second;
}

// Collects interface pictures with a fully opaque inside, so Hidden can drop whatever they cover.
// It runs after Collect has filled _ui and before the first item is drawn. A picture with a clip
// or a fill method is passed over, because it may cover less than its rectangle.
void Renderer::FindOccluders() {
    _occluders.clear();
    for (size_t i = 0; i < _ui.size(); ++i) {
        const Item& it = _ui[i];
        if (it.kind != 2 || it.clip >= 0) continue;
        const auto& img = static_cast<const Image&>(*it.component);
        if (img.opaqueInset < 0 || img.fillMethod != Image::FillMethod::None || img.color.a < 1.0f) continue;
        const GameObject& o = img.gameObject();
        if (EffectiveAlpha(o) < 1.0f) continue;  // a window fading in hides nothing yet
        if (const Button* button = TintingButton(o); button && button->currentColor().a < 1.0f) continue;
        const UIRect* rect = o.GetComponent<UIRect>();
        if (!rect) continue;
        Vector2 lo, hi;
        rect->GetWorldRect(lo, hi);
        // The inset comes off each side in world units; at 96 pixels to the unit, 0.1 moves the
        // edge in by 9.6 pixels. The top is hi.y because ToPixels turns y over.
        const Vector2 a = ToPixels({lo.x + img.opaqueInset, hi.y - img.opaqueInset, 0});
        const Vector2 b = ToPixels({hi.x - img.opaqueInset, lo.y + img.opaqueInset, 0});
        if (b.x > a.x && b.y > a.y) _occluders.push_back({i, a.x, a.y, b.x, b.y});
    }
}

// World items are drawn before the interface, so any occluder can hide them. An interface item is
// hidden only by occluders further on in _ui, and one occluder has to contain the whole rectangle:
// two that cover it jointly do not count.
bool Renderer::Hidden(const SDL_FRect& dst) const {
    for (const Occluder& o : _occluders) {
        if (_drawing != kWorldItem && o.uiIndex <= _drawing) continue;  // drawn before, or itself
        if (dst.x >= o.x0 && dst.y >= o.y0 && dst.x + dst.w <= o.x1 && dst.y + dst.h <= o.y1) return true;
    }
    return false;
}

// Turns one picture into ops: drops it when invisible or covered, swaps in a resampled copy for
// software drawing, and splits it when its inside is opaque. A negative opaqueInsetPx means no
// opaque inside is known.
void Renderer::Copy(const SpriteInfo& info, const SDL_Rect& src, const SDL_FRect& dst, Color tint,
                    double angle, int flip, float opaqueInsetPx) {
    Op op;
    op.a = ToByte(tint.a);
    if (op.a == 0) return;  // blends to nothing
    if (!_occluders.empty()) {
        // A turned picture stays inside the circle around its rectangle.
        SDL_FRect reach = dst;
        if (angle != 0) {
            const float r = 0.5f * std::sqrt(dst.w * dst.w + dst.h * dst.h);
            reach = {dst.x + dst.w * 0.5f - r, dst.y + dst.h * 0.5f - r, 2 * r, 2 * r};
        }
        if (Hidden(reach)) return;
    }
    op.texture = info.texture;
    op.serial = info.serial;
    op.hasSrc = true;
    op.src = src;
    op.dst = dst;
    float fromW = static_cast<float>(src.w), fromH = static_cast<float>(src.h);
    if (_software && info.pixels && angle == 0) {
        // Whole pixels, as a plain copy draws them anyway.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        // The size is the difference of two rounded edges, so pictures that share an edge still
        // meet: left 10.4 and width 20.2 give edges 10 and 31 and a width of 21.
        const int w = static_cast<int>(std::round(dst.x + dst.w) - x0);
        const int h = static_cast<int>(std::round(dst.y + dst.h) - y0);
        if ((w != src.w || h != src.h) && w * h >= kLeastResampledPixels && w <= kMostResampledSide &&
            h <= kMostResampledSide) {
            uint64_t serial = 0;
            if (SDL_Texture* resampled = Resampled(info, src, w, h, serial)) {
                op.texture = resampled;
                op.serial = serial;
                op.hasSrc = false;
                op.dst = {x0, y0, static_cast<float>(w), static_cast<float>(h)};
                fromW = static_cast<float>(w);
                fromH = static_cast<float>(h);
            }
        }
    }
    op.r = ToByte(tint.r);
    op.g = ToByte(tint.g);
    op.b = ToByte(tint.b);
    // A picture with no transparent pixel, drawn opaque, needs no blending.
    op.blend = !(info.opaque && op.a == 255);
    ++_copies;
    const SDL_FRect& at = op.dst;
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        op.kind = Op::Kind::Copy;
        // An op still scaled at this point is marked whole: SettleDirty then widens a dirty
        // rectangle to all of it instead of redrawing a part. A resampled copy matches its target
        // and is free of that.
        op.whole = at.w != fromW || at.h != fromH;
        if (opaqueInsetPx >= 0 && op.blend && op.a == 255 && !op.whole && at.x == std::floor(at.x) &&
            at.y == std::floor(at.y) && CopyInPieces(op, opaqueInsetPx))
            return;
        Add(op, at.x, at.y, at.x + at.w, at.y + at.h);
    } else {
        op.kind = Op::Kind::CopyEx;
        op.angle = angle;
        op.flip = flip;
        op.whole = true;
        const float r = 0.5f * std::sqrt(at.w * at.w + at.h * at.h);
        const float cx = at.x + at.w * 0.5f, cy = at.y + at.h * 0.5f;
        Add(op, cx - r, cy - r, cx + r, cy + r);
    }
}

// Cuts the picture into four blended strips and a middle that is copied without blending. For 100
// by 60 pixels at the origin with inset 8.5 the middle runs from 9 to 91 across and from 9 to 51
// down; top and bottom are 100 by 9 and the sides 9 by 42, which with the middle add up to the
// picture's 6000 pixels. Returns false, with nothing added, when no middle is left.
bool Renderer::CopyInPieces(const Op& op, float insetPx) {
    // Whole pixels copied one to one: each piece gives the pixels the whole copy would.
    const int x0 = static_cast<int>(op.dst.x), y0 = static_cast<int>(op.dst.y);
    const int x1 = x0 + static_cast<int>(op.dst.w), y1 = y0 + static_cast<int>(op.dst.h);
    const int ix0 = static_cast<int>(std::ceil(op.dst.x + insetPx));
    const int iy0 = static_cast<int>(std::ceil(op.dst.y + insetPx));
    const int ix1 = static_cast<int>(std::floor(op.dst.x + op.dst.w - insetPx));
    const int iy1 = static_cast<int>(std::floor(op.dst.y + op.dst.h - insetPx));
    if (ix1 <= ix0 || iy1 <= iy0) return false;
    const int sx = op.hasSrc ? op.src.x : 0, sy = op.hasSrc ? op.src.y : 0;
    auto piece = [&](int px0, int py0, int px1, int py1, bool blend) {
        if (px1 <= px0 || py1 <= py0) return;
        Op p = op;
        p.blend = blend;
        p.hasSrc = true;
        p.src = {sx + px0 - x0, sy + py0 - y0, px1 - px0, py1 - py0};
        p.dst = {static_cast<float>(px0), static_cast<float>(py0), static_cast<float>(px1 - px0),
                 static_cast<float>(py1 - py0)};
        Add(p, p.dst.x, p.dst.y, p.dst.x + p.dst.w, p.dst.y + p.dst.h);
    };
    piece(x0, y0, x1, iy0, true);
    piece(x0, iy0, ix0, iy1, true);
    piece(ix0, iy0, ix1, iy1, false);
    piece(ix1, iy0, x1, iy1, true);
    piece(x0, iy1, x1, y1, true);
    return true;
}

void Renderer::Add(Op op, float x0, float y0, float x1, float y1) {
    // A pixel of margin: SDL cuts the float rectangle to whole pixels its own way.
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    const int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
    const SDL_Rect reach{left, top, right - left, bottom - top}, screen{0, 0, _w, _h};
    if (!SDL_IntersectRect(&reach, &screen, &op.bounds)) return;
    op.hasClip = _hasClip;
    if (_hasClip) {
        op.clip = _clipPx;
        const SDL_Rect within = op.bounds;
        if (!SDL_IntersectRect(&within, &_clipPx, &op.bounds)) return;
    }
    // Fields go in one at a time because Op may contain padding. If a field that Same compares is
    // left out, more ops merely share a hash; if one that Same ignores is put in, such as
    // firstVertex, unchanged ops are no longer found.
    uint64_t h = kFnvOffset;
    h = HashOf(h, op.kind);
    h = HashOf(h, op.serial);
    const uint8_t bytes[] = {op.r, op.g, op.b, op.a, op.blend, op.hasSrc, op.hasClip};
    h = HashOf(h, bytes);
    h = HashOf(h, op.flip);
    if (op.hasSrc) h = HashOf(h, op.src);
    h = HashOf(h, op.dst);
    h = HashOf(h, op.angle);
    if (op.hasClip) h = HashOf(h, op.clip);
    h = HashOf(h, op.vertexHash);
    op.hash = h;
    _ops.push_back(op);
}

// Returns a copy of the source part scaled to w by h, or null when the caller has to draw it
// scaled. The first request for a size is only noted in the _asks ring; a second in the same or
// the next frame makes the copy.
SDL_Texture* Renderer::Resampled(const SpriteInfo& info, const SDL_Rect& src, int w, int h,
                                 uint64_t& serial) {
    const ResampleKey key{info.texture, src.x, src.y, src.w, src.h, w, h};
    auto it = _resamples.find(key);
    if (it == _resamples.end()) {
        // A size that changes every frame (a pulse, a pop) is left to SDL's own scaled copy: only
        // a size asked for in two frames running is kept.
        const auto asked = std::find_if(_asks.begin(), _asks.end(), [&](const Ask& a) {
            return a.used && (a.frame == _frame || a.frame + 1 == _frame) && !(a.key < key) && !(key < a.key);
        });
        if (asked == _asks.end()) {
            _asks[_nextAsk] = {key, _frame, true};
            _nextAsk = (_nextAsk + 1) % _asks.size();
            return nullptr;
        }
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!scaled) return nullptr;
        SDL_Rect from = src;
        SDL_Texture* texture = nullptr;
        if (SDL_SoftStretchLinear(info.pixels, &from, scaled, nullptr) == 0)
            texture = SDL_CreateTextureFromSurface(_renderer, scaled);
        SDL_FreeSurface(scaled);
        if (!texture) return nullptr;
        it = _resamples.emplace(key, Resample{texture, _frame, NextTextureSerial()}).first;
    }
    it->second.lastFrame = _frame;
    serial = it->second.serial;
    return it->second.texture;
}

void Renderer::DropUnusedResamples() {
    for (auto it = _resamples.begin(); it != _resamples.end();) {
        if (_frame - it->second.lastFrame > kResampleIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = _resamples.erase(it);
        } else {
            ++it;
        }
    }
}

// World y points up and screen y down, with the camera at the centre. On a 540 by 960 screen at 96
// pixels to the unit and the camera at the origin, (1, 2) becomes (366, 288).
Vector2 Renderer::ToPixels(Vector3 w) const {
    return {(w.x - _cam.x) * _ppu + static_cast<float>(_w) * 0.5f,
            static_cast<float>(_h) * 0.5f - (w.y - _cam.y) * _ppu};
}

// Walks the tree parent before child, so seq rises in drawing order and _ui needs no sorting. Two
// things are handed down: an object counts as interface once it or an ancestor has a UIRect, and
// clip is an index into _clips, or -1 for none. An inactive object ends the walk of its whole
// branch.
void Renderer::Collect(const GameObject& o, bool inCanvas, int clip) {
    if (!o.activeInHierarchy()) return;
    const UIRect* rect = o.GetComponent<UIRect>();
    bool canvas = inCanvas || rect != nullptr;
    // An interface element wholly outside the clipping rectangle is not drawn at all.
    if (rect && clip >= 0) {
        Vector2 lo, hi;
        rect->GetWorldRect(lo, hi);
        const ClipRect& c = _clips[static_cast<size_t>(clip)];
        if (hi.x < c.min.x || lo.x > c.max.x || hi.y < c.min.y || lo.y > c.max.y) return;
    }
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (ComponentAs<SpriteRenderer>(c.get())) {
            auto* s = static_cast<const SpriteRenderer*>(c.get());
            _world.push_back({s->sortingOrder, _seq++, c.get(), 0, -1});
        } else if (auto* t = ComponentAs<TextLabel>(c.get())) {
            // World text, and text outside the interface, sorts with the sprites and takes no
            // clip. Kinds are 0 for a sprite, 1 for text and 2 for an image, and Draw picks the
            // method by them.
            if (t->isWorldText || !canvas)
                _world.push_back({t->sortingOrder, _seq++, c.get(), 1, -1});
            else
                _ui.push_back({0, _seq++, c.get(), 1, clip});
        } else if (ComponentAs<Image>(c.get())) {
            _ui.push_back({0, _seq++, c.get(), 2, clip});
        }
    }
    int childClip = clip;
    if (rect && rect->clipChildren && rect->enabled()) {
        ClipRect c;
        rect->GetWorldRect(c.min, c.max);
        if (clip >= 0) {  // inside another clip: the overlap of both
            const ClipRect& outer = _clips[static_cast<size_t>(clip)];
            // Two clips that do not meet give a minimum above the maximum here; SetClip turns that
            // into a size of 0 and Add then drops the ops.
            c.min = {std::max(c.min.x, outer.min.x), std::max(c.min.y, outer.min.y)};
            c.max = {std::min(c.max.x, outer.max.x), std::min(c.max.y, outer.max.y)};
        }
        childClip = static_cast<int>(_clips.size());
        _clips.push_back(c);
    }
    for (auto& child : o.children()) Collect(*child, canvas, childClip);
}

// Converts a clip to pixels, rounding outwards so that a partly covered pixel row stays visible,
// and compares indices to skip the work when it is already current. This only sets what Add
// records; SDL's own clip is changed in SetSdlClip.
void Renderer::SetClip(int clip) {
    if (clip == _currentClip) return;
    _currentClip = clip;
    _hasClip = clip >= 0;
    if (!_hasClip) return;
    const ClipRect& c = _clips[static_cast<size_t>(clip)];
    const Vector2 topLeft = ToPixels({c.min.x, c.max.y, 0});
    const Vector2 bottomRight = ToPixels({c.max.x, c.min.y, 0});
    SDL_Rect& r = _clipPx;
    r.x = static_cast<int>(std::floor(topLeft.x));
    r.y = static_cast<int>(std::floor(topLeft.y));
    r.w = std::max(0, static_cast<int>(std::ceil(bottomRight.x)) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(bottomRight.y)) - r.y);
}

// Remembers the rectangle SDL has and calls it only for a change, as neighbouring ops often share
// one. Clip changes made around this method would leave that memory wrong.
void Renderer::SetSdlClip(const SDL_Rect* rect) {
    if (!rect) {
        if (!_sdlClipOn) return;
        _sdlClipOn = false;
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    if (_sdlClipOn && SameRect(*rect, _sdlClip)) return;
    _sdlClipOn = true;
    _sdlClip = *rect;
    SDL_RenderSetClipRect(_renderer, rect);
}

void Renderer::Execute(const Op& op, const SDL_Rect* within) {
    SDL_Rect clip;
    const SDL_Rect* limit = within;
    if (op.hasClip) {
        limit = &op.clip;
        if (within) {
            if (!SDL_IntersectRect(&op.clip, within, &clip)) return;
            limit = &clip;
        }
    }
    SetSdlClip(limit);
    switch (op.kind) {
        case Op::Kind::Copy:
        case Op::Kind::CopyEx:
            // Modulation belongs to the texture and outlives the call, so it is set for each op:
            // the same picture may have been drawn in another colour just before.
            SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
            SDL_SetTextureAlphaMod(op.texture, op.a);
            SDL_SetTextureBlendMode(op.texture, op.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (op.kind == Op::Kind::Copy)
                SDL_RenderCopyF(_renderer, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst);
            else
                SDL_RenderCopyExF(_renderer, op.texture, op.hasSrc ? &op.src : nullptr, &op.dst, op.angle,
                                  nullptr, static_cast<SDL_RendererFlip>(op.flip));
            break;
        case Op::Kind::Fill:
            SDL_SetRenderDrawColor(_renderer, op.r, op.g, op.b, op.a);
            SDL_RenderFillRectF(_renderer, &op.dst);
            break;
        case Op::Kind::Geometry:
            if (op.texture) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
            }
            if (SDL_RenderGeometry(_renderer, op.texture, &_vertices[op.firstVertex],
                                   static_cast<int>(op.vertexCount), nullptr, 0) != 0 &&
                !_geometryFailed) {
                _geometryFailed = true;
                Log::Warning(std::string("[Renderer] cannot draw a radial fill: ") + SDL_GetError());
            }
            break;
    }
}

void Renderer::AddDirty(const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) _dirty.push_back(r);
}

void Renderer::FindChanges() {
    // Every op of this frame is matched with an equal op of the last, in the same order; a pixel
    // that no unmatched or reordered op reaches is drawn by the same ops as before.
    _matched.assign(_lastOps.size(), 0);
    uint32_t lastMatch = 0;
    bool any = false;
    for (const Op& op : _ops) {
        // _lastByHash is sorted by hash and then index, so this finds the first entry with the
        // hash; equal ops are then matched in their old order and each at most once.
        auto it =
            std::lower_bound(_lastByHash.begin(), _lastByHash.end(), std::make_pair(op.hash, uint32_t{0}));
        for (; it != _lastByHash.end() && it->first == op.hash; ++it)
            if (!_matched[it->second] && _lastOps[it->second].Same(op)) break;
        if (it == _lastByHash.end() || it->first != op.hash) {
            AddDirty(op.bounds);
            continue;
        }
        _matched[it->second] = 1;
        // lastMatch is the furthest old position reached in order. If A, B, C were drawn and now
        // B, A, C, then B matches 1, A matches 0 and is marked, and C goes on from 1: redrawing
        // the area of A is enough, since only its place relative to B changed.
        if (any && it->second < lastMatch) {
            AddDirty(op.bounds);  // drawn in another order than before
        } else {
            lastMatch = it->second;
            any = true;
        }
    }
    for (size_t i = 0; i < _lastOps.size(); ++i)
        if (!_matched[i]) AddDirty(_lastOps[i].bounds);
}

// Turns the raw changes into a few rectangles that do not overlap and that fully hold each whole
// op they touch. Each step can undo the other, so the rounds repeat until nothing grows. With too
// many rectangles, or after 8 rounds without rest, the screen becomes the one rectangle, which
// Finish treats as a full redraw. No changes at all leave the list empty.
void Renderer::SettleDirty() {
    for (int round = 0; round < 8 && _dirty.size() <= kMostChanges; ++round) {
        // Overlapping rectangles become one, so no pixel is drawn twice.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < _dirty.size(); ++i)
                for (size_t j = i + 1; j < _dirty.size(); ++j)
                    if (SDL_HasIntersection(&_dirty[i], &_dirty[j])) {
                        _dirty[i] = Union(_dirty[i], _dirty[j]);
                        _dirty[j] = _dirty.back();
                        _dirty.pop_back();
                        merged = true;
                        // Starts over against the larger rectangle: j goes on at i + 1, and the
                        // outer loop runs again for rectangles before i that it may now touch.
                        j = i;
                    }
        }
        if (_dirty.size() > kMostSeparateChanges) break;
        if (_dirty.size() > kMostDirtyRects) {
            // Join the two that cost least to join, and look again.
            size_t bi = 0, bj = 1;
            int64_t best = INT64_MAX;
            for (size_t i = 0; i < _dirty.size(); ++i)
                for (size_t j = i + 1; j < _dirty.size(); ++j) {
                    // The cost is the area the union adds. Two 10 by 10 squares 10 pixels apart in
                    // a row give 300 - 200 = 100; two that share a full side cost 0.
                    const int64_t cost =
                        Area(Union(_dirty[i], _dirty[j])) - Area(_dirty[i]) - Area(_dirty[j]);
                    if (cost < best) best = cost, bi = i, bj = j;
                }
            _dirty[bi] = Union(_dirty[bi], _dirty[bj]);
            _dirty[bj] = _dirty.back();
            _dirty.pop_back();
            --round;
            continue;
        }
        // An op that is redrawn at all is redrawn whole when it must be.
        bool grew = false;
        for (const Op& op : _ops) {
            if (!op.whole) continue;
            for (const SDL_Rect& d : _dirty)
                if (SDL_HasIntersection(&op.bounds, &d) && !Inside(op.bounds, d)) {
                    // The break has to follow the push, since push_back may move the list this
                    // loop is walking.
                    _dirty.push_back(op.bounds);
                    grew = true;
                    break;
                }
        }
        if (!grew) return;
    }
    _dirty.assign(1, SDL_Rect{0, 0, _w, _h});
}

// Paints the background and then, in order, each op that reaches the rectangle, clipped to it. The
// background goes down without blending, so nothing of the old frame shows through.
void Renderer::RedrawRect(const SDL_Rect& r) {
    SetSdlClip(&r);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, _bg[0], _bg[1], _bg[2], 255);
    SDL_RenderFillRect(_renderer, &r);
    // Fills use the renderer's draw blend mode, which Execute does not set, so blending is
    // restored before the ops run.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    for (const Op& op : _ops)
        if (SDL_HasIntersection(&op.bounds, &r)) Execute(op, &r);
}

// Puts the frame's ops on the screen and keeps them as the comparison for the next. Partial
// redraws rely on the target still holding the last frame, so they are used only with the software
// renderer, and not after a change of size or background or a forced redraw.
void Renderer::Finish() {
    bool whole = !_software || _redrawAll || _w != _lastW || _h != _lastH || _bg[0] != _lastBg[0] ||
                 _bg[1] != _lastBg[1] || _bg[2] != _lastBg[2];
    if (!whole) {
        _dirty.clear();
        FindChanges();
        SettleDirty();
        int64_t area = 0;
        for (const SDL_Rect& d : _dirty) area += Area(d);
        // Settled rectangles do not overlap, so the sum is the true area. At 540 by 960 the limit
        // is 311040 of 518400 pixels.
        whole = area * 100 > static_cast<int64_t>(_w) * _h * kMostPiecewisePercent;
        if (!whole) {
            for (const SDL_Rect& d : _dirty) RedrawRect(d);
            _redrawnPixels = area;
        }
    }
    if (whole) {
        SetSdlClip(nullptr);
        SDL_SetRenderDrawColor(_renderer, _bg[0], _bg[1], _bg[2], 255);
        SDL_RenderClear(_renderer);
        for (const Op& op : _ops) Execute(op, nullptr);
        _redrawnPixels = static_cast<int64_t>(_w) * _h;
    }
    SetSdlClip(nullptr);

    // The swap keeps the memory of both lists, so their storage is reused from frame to frame.
    // From here on the old ops are only compared and not executed, so their texture pointers may
    // go stale.
    std::swap(_ops, _lastOps);
    _ops.clear();
    _lastByHash.clear();
    for (size_t i = 0; i < _lastOps.size(); ++i)
        _lastByHash.emplace_back(_lastOps[i].hash, static_cast<uint32_t>(i));
    std::sort(_lastByHash.begin(), _lastByHash.end());
    _lastW = _w;
    _lastH = _h;
    std::copy(std::begin(_bg), std::end(_bg), std::begin(_lastBg));
    _redrawAll = false;
    _text->ReleaseRetired();
}

void Renderer::Draw(World& world) {
    Camera& cam = world.camera();
    _w = cam.pixelWidth();
    _h = cam.pixelHeight();
    _cam = cam.position + cam.shakeOffset;
    _halfH = cam.halfHeight();
    _halfW = cam.halfWidth();
    // Pixels per world unit, from the height alone: 960 pixels and a half height of 5 give 96. The
    // half height must not be 0.
    _ppu = static_cast<float>(_h) / (2.0f * _halfH);

    const Color bg = cam.backgroundColor;
    _bg[0] = ToByte(bg.r);
    _bg[1] = ToByte(bg.g);
    _bg[2] = ToByte(bg.b);
    _ops.clear();
    _vertices.clear();
    // Clip indices start from 0 again each frame, so a number left over from the last one would
    // stand for another rectangle.
    _currentClip = -1;
    _hasClip = false;

    _world.clear();
    _ui.clear();
    _clips.clear();
    _seq = 0;
    for (auto& root : world.roots()) Collect(*root, false, -1);
    // Ties keep hierarchy order through seq; std::sort needs no buffer, unlike stable_sort.
    std::sort(_world.begin(), _world.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    FindOccluders();
    _copies = 0;
    _drawing = kWorldItem;
    for (const Item& it : _world) {
        if (it.kind == 0)
            DrawSprite(*it.component);
        else
            DrawText(*static_cast<const TextLabel*>(it.component));
    }
    for (size_t i = 0; i < _ui.size(); ++i) {
        const Item& it = _ui[i];
        _drawing = i;
        SetClip(it.clip);
        if (it.kind == 2)
            DrawImage(*it.component);
        else
            DrawText(*static_cast<const TextLabel*>(it.component));
    }
    SetClip(-1);
    _copiesLastFrame = _copies;
    // A copy used in this frame now has an age of 1, so the sweep below cannot destroy a texture
    // the waiting ops point to. The sweep runs every 180 frames, so an unused copy goes between
    // 181 and 360 frames after its last use.
    ++_frame;
    if (_software && _frame % kResampleIdleFrames == 0) DropUnusedResamples();
}

void Renderer::DrawSprite(const Component& c) {
    auto& s = static_cast<const SpriteRenderer&>(c);
    if (s.sprite.empty()) return;
    const SpriteInfo& info = Sprite(s.sprite);
    if (!info.texture) return;
    const Transform& t = s.transform();
    // Scale may be negative: its size sets the extent and its sign the mirroring, where flipX on a
    // negative scale cancels out. A picture 200 pixels wide without a set size is 1 unit wide at
    // scale 0.5.
    Vector3 scale = t.lossyScale();
    // Pictures without a set size are 100 pixels to the unit, as drawn.
    float w = (s.size.x > 0 ? s.size.x : static_cast<float>(info.width) / 100.0f) * std::fabs(scale.x);
    float h = (s.size.y > 0 ? s.size.y : static_cast<float>(info.height) / 100.0f) * std::fabs(scale.y);
    Vector2 p = ToPixels(t.position());
    SDL_FRect dst{p.x - w * _ppu * 0.5f, p.y - h * _ppu * 0.5f, w * _ppu, h * _ppu};
    int flip = SDL_FLIP_NONE;
    if (s.flipX != (scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
    if (s.flipY != (scale.y < 0)) flip |= SDL_FLIP_VERTICAL;
    Copy(info, SDL_Rect{0, 0, info.width, info.height}, dst,
         s.color.WithAlpha(s.color.a * EffectiveAlpha(s.gameObject())), -t.rotation().zDegrees, flip);
}

void Renderer::DrawImage(const Component& c) {
    auto& img = static_cast<const Image&>(c);
    const GameObject& o = img.gameObject();
    const UIRect* rect = o.GetComponent<UIRect>();
    if (!rect) return;
    Vector2 lo, hi;
    rect->GetWorldRect(lo, hi);
    Vector2 a = ToPixels({lo.x, hi.y, 0});  // top left
    Vector2 b = ToPixels({hi.x, lo.y, 0});  // bottom right
    Color color = img.color;
    if (const Button* button = TintingButton(o)) color = Multiply(color, button->currentColor());
    color.a *= EffectiveAlpha(o);
    if (color.a <= 0.001f) return;

    const SpriteInfo* picture = img.sprite.empty() ? nullptr : &Sprite(img.sprite);
    SDL_Texture* tex = picture ? picture->texture : nullptr;
    const int tw = picture ? picture->width : 1, th = picture ? picture->height : 1;
    float x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
    if (img.preserveAspect && tex) {
        // The smaller ratio fits both sides: a 50 by 50 picture in a 200 by 100 rectangle gets
        // min(4, 2) = 2, is drawn 100 by 100 and moves 50 to the right.
        float bw = x1 - x0, bh = y1 - y0,
              s = std::min(bw / static_cast<float>(tw), bh / static_cast<float>(th));
        float w = static_cast<float>(tw) * s, h = static_cast<float>(th) * s;
        x0 += (bw - w) * 0.5f;
        y0 += (bh - h) * 0.5f;
        x1 = x0 + w;
        y1 = y0 + h;
    }
    const float fill = img.fillAmount();
    if (img.fillMethod == Image::FillMethod::Radial360 && fill < 1.0f) {
        if (fill > 0) DrawRadial(picture, x0, y0, x1, y1, fill, color);
        return;
    }
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect src{0, 0, tw, th};
    // Source and target are cut by the same share, so the picture is uncovered, not squeezed.
    // Horizontal keeps the left part; vertical keeps the bottom, so 0.25 of a height of 100 moves
    // the top down by 75.
    if (img.fillMethod == Image::FillMethod::Horizontal) {
        dst.w *= fill;
        src.w = static_cast<int>(std::lround(static_cast<float>(tw) * fill));
    } else if (img.fillMethod == Image::FillMethod::Vertical) {
        float cut = dst.h * (1 - fill);
        dst.y += cut;
        dst.h -= cut;
        int srcCut = static_cast<int>(std::lround(static_cast<float>(th) * (1 - fill)));
        src.y = srcCut;
        src.h = th - srcCut;
    }
    if (dst.w <= 0 || dst.h <= 0) return;
    if (tex) {
        const bool opaqueInside =
            img.opaqueInset >= 0 && img.fillMethod == Image::FillMethod::None && !img.preserveAspect;
        Copy(*picture, src, dst, color, 0, SDL_FLIP_NONE, opaqueInside ? img.opaqueInset * _ppu : -1);
    } else {
        Op op;
        op.kind = Op::Kind::Fill;
        op.r = ToByte(color.r);
        op.g = ToByte(color.g);
        op.b = ToByte(color.b);
        op.a = ToByte(color.a);
        op.dst = dst;
        if (op.a > 0) Add(op, dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    }
}

void Renderer::DrawRadial(const SpriteInfo* picture, float x0, float y0, float x1, float y1, float fill,
                          Color color) {
    // A fan from the centre, clockwise from the top, clipped to the rectangle.
    constexpr int kSteps = 64;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    SDL_Color col{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    auto vertexAt = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);
        // dx and dy are sine and cosine of one angle, so the larger is at least about 0.7 and the
        // divisor is never 0. At 45 degrees k is 1.41, which lands on the corner.
        float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // out to the square's edge
        float px = cx + dx * k * hw, py = cy + dy * k * hh;
        SDL_Vertex v;
        v.position = {px, py};
        v.color = col;
        v.tex_coord = {Clamp01((px - x0) / (x1 - x0)), Clamp01((py - y0) / (y1 - y0))};
        return v;
    };
    Op op;
    op.kind = Op::Kind::Geometry;
    op.whole = true;
    op.texture = picture ? picture->texture : nullptr;
    op.serial = picture ? picture->serial : 0;
    op.firstVertex = static_cast<uint32_t>(_vertices.size());
    const float total = fill * 6.2831853f;
    // A fill of 0.25 takes 16 steps, so 48 vertices: SDL_RenderGeometry gets no index list here
    // and reads three per triangle.
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * kSteps)));
    SDL_Vertex centre;
    centre.position = {cx, cy};
    centre.color = col;
    centre.tex_coord = {0.5f, 0.5f};
    for (int i = 0; i < steps; ++i) {
        _vertices.push_back(centre);
        _vertices.push_back(vertexAt(total * static_cast<float>(i) / static_cast<float>(steps)));
        _vertices.push_back(vertexAt(total * static_cast<float>(i + 1) / static_cast<float>(steps)));
    }
    op.vertexCount = static_cast<uint32_t>(_vertices.size()) - op.firstVertex;
    // Execute needs the vertices themselves; the comparison of frames has only this hash, since
    // Draw has cleared last frame's vertices by then.
    op.vertexHash = HashBytes(kFnvOffset, &_vertices[op.firstVertex], op.vertexCount * sizeof(SDL_Vertex));
    // The fan stays inside the rectangle.
    Add(op, x0, y0, x1, y1);
}

void Renderer::DrawText(const TextLabel& label) {
    if (label.text.empty()) return;
    const GameObject& o = label.gameObject();
    const Transform& t = o.transform();
    const LabelPlan plan = PlanLabel(_text->renderer(), label, _ppu);
    if (plan.pixelSize <= 0) return;
    Color color = label.color.WithAlpha(label.color.a * EffectiveAlpha(o));
    if (color.a <= 0.001f) return;

    const UIRect* rect = plan.hasBox ? o.GetComponent<UIRect>() : nullptr;
    Vector2 lo, hi;
    if (rect) rect->GetWorldRect(lo, hi);
    TextCache::Text text = _text->Get(label.text, plan.role, plan.pixelSize, color, label.alignment,
                                      plan.wrapWidthPx, plan.look);
    if (!text.texture) return;
    float w = static_cast<float>(text.width), h = static_cast<float>(text.height);
    float x, y;
    if (rect) {
        Vector2 a = ToPixels({lo.x, hi.y, 0}), b = ToPixels({hi.x, lo.y, 0});
        y = (a.y + b.y) * 0.5f - h * 0.5f;
        switch (label.alignment) {
            case TextLabel::Alignment::Left:
                x = a.x;
                break;
            case TextLabel::Alignment::Right:
                x = b.x - w;
                break;
            default:
                x = (a.x + b.x) * 0.5f - w * 0.5f;
                break;
        }
    } else {
        Vector2 p = ToPixels(t.position());
        y = p.y - h * 0.5f;
        switch (label.alignment) {
            case TextLabel::Alignment::Left:
                x = p.x;
                break;
            case TextLabel::Alignment::Right:
                x = p.x - w;
                break;
            default:
                x = p.x - w * 0.5f;
                break;
        }
    }
    // The effects' padding lies outside the text's own edge: an aligned edge stays where it was.
    const float pad = static_cast<float>(plan.look.Padding());
    // Centred text needs no shift, as the padding is taken as equal on both sides. A padding of 3
    // moves left-aligned text 3 pixels left, so its letters stay on the edge.
    if (label.alignment == TextLabel::Alignment::Left) x -= pad;
    if (label.alignment == TextLabel::Alignment::Right) x += pad;
    x += label.drawOffset.x * _ppu;
    y -= label.drawOffset.y * _ppu;
    Op op;
    op.texture = text.texture;
    op.serial = text.serial;
    op.a = ToByte(color.a);
    op.dst = {std::round(x), std::round(y), w, h};
    if (op.a == 0 || Hidden(op.dst)) return;  // a tap's number rising under an open window
    Add(op, op.dst.x, op.dst.y, op.dst.x + w, op.dst.y + h);
}

// Runs after Draw, which empties the op list, and before Finish, so the line lies above everything
// else. It goes through the same ops, so a changed line is redrawn like any other change.
void Renderer::DrawOverlay(std::string_view line) {
    TextCache::Text text = _text->Get(line, "latin", 14, Color{1, 1, 0.4f, 1}, TextLabel::Alignment::Left, 0);
    if (!text.texture) return;
    SetClip(-1);
    Op box;
    box.kind = Op::Kind::Fill;
    box.r = box.g = box.b = 0;
    box.a = 160;
    // Leaves 4 pixels left and right of the text and 2 above and below: the text starts at (8, 6)
    // in a box from (4, 4).
    box.dst = {4, 4, static_cast<float>(text.width) + 8, static_cast<float>(text.height) + 4};
    Add(box, box.dst.x, box.dst.y, box.dst.x + box.dst.w, box.dst.y + box.dst.h);
    Op op;
    op.texture = text.texture;
    op.serial = text.serial;
    op.dst = {8, 6, static_cast<float>(text.width), static_cast<float>(text.height)};
    Add(op, op.dst.x, op.dst.y, op.dst.x + op.dst.w, op.dst.y + op.dst.h);
}

}  // namespace nc
