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

void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(t, ToByte(c.a));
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
        const Vector2 a = ToPixels({lo.x + img.opaqueInset, hi.y - img.opaqueInset, 0});
        const Vector2 b = ToPixels({hi.x - img.opaqueInset, lo.y + img.opaqueInset, 0});
        if (b.x > a.x && b.y > a.y) _occluders.push_back({i, a.x, a.y, b.x, b.y});
    }
}

bool Renderer::Hidden(const SDL_FRect& dst) const {
    for (const Occluder& o : _occluders) {
        if (_drawing != kWorldItem && o.uiIndex <= _drawing) continue;  // drawn before, or itself
        if (dst.x >= o.x0 && dst.y >= o.y0 && dst.x + dst.w <= o.x1 && dst.y + dst.h <= o.y1) return true;
    }
    return false;
}

void Renderer::Copy(const SpriteInfo& info, const SDL_Rect& src, const SDL_FRect& dst, Color tint,
                    double angle, int flip) {
    if (!_occluders.empty()) {
        // A turned picture stays inside the circle around its rectangle.
        SDL_FRect reach = dst;
        if (angle != 0) {
            const float r = 0.5f * std::sqrt(dst.w * dst.w + dst.h * dst.h);
            reach = {dst.x + dst.w * 0.5f - r, dst.y + dst.h * 0.5f - r, 2 * r, 2 * r};
        }
        if (Hidden(reach)) return;
    }
    SDL_Texture* texture = info.texture;
    const SDL_Rect* part = &src;
    SDL_FRect at = dst;
    if (_software && info.pixels && angle == 0) {
        // Whole pixels, as a plain copy draws them anyway.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        const int w = static_cast<int>(std::round(dst.x + dst.w) - x0);
        const int h = static_cast<int>(std::round(dst.y + dst.h) - y0);
        if ((w != src.w || h != src.h) && w * h >= kLeastResampledPixels && w <= kMostResampledSide &&
            h <= kMostResampledSide) {
            if (SDL_Texture* resampled = Resampled(info, src, w, h)) {
                texture = resampled;
                part = nullptr;
                at = {x0, y0, static_cast<float>(w), static_cast<float>(h)};
            }
        }
    }
    Tint(texture, tint);
    // A picture with no transparent pixel, drawn opaque, needs no blending.
    SDL_SetTextureBlendMode(texture,
                            info.opaque && ToByte(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    ++_copies;
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(_renderer, texture, part, &at);
    else
        SDL_RenderCopyExF(_renderer, texture, part, &at, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

SDL_Texture* Renderer::Resampled(const SpriteInfo& info, const SDL_Rect& src, int w, int h) {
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
        it = _resamples.emplace(key, Resample{texture, _frame}).first;
    }
    it->second.lastFrame = _frame;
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

Vector2 Renderer::ToPixels(Vector3 w) const {
    return {(w.x - _cam.x) * _ppu + static_cast<float>(_w) * 0.5f,
            static_cast<float>(_h) * 0.5f - (w.y - _cam.y) * _ppu};
}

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
            c.min = {std::max(c.min.x, outer.min.x), std::max(c.min.y, outer.min.y)};
            c.max = {std::min(c.max.x, outer.max.x), std::min(c.max.y, outer.max.y)};
        }
        childClip = static_cast<int>(_clips.size());
        _clips.push_back(c);
    }
    for (auto& child : o.children()) Collect(*child, canvas, childClip);
}

void Renderer::SetClip(int clip) {
    if (clip == _currentClip) return;
    _currentClip = clip;
    if (clip < 0) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const ClipRect& c = _clips[static_cast<size_t>(clip)];
    const Vector2 topLeft = ToPixels({c.min.x, c.max.y, 0});
    const Vector2 bottomRight = ToPixels({c.max.x, c.min.y, 0});
    SDL_Rect r;
    r.x = static_cast<int>(std::floor(topLeft.x));
    r.y = static_cast<int>(std::floor(topLeft.y));
    r.w = std::max(0, static_cast<int>(std::ceil(bottomRight.x)) - r.x);
    r.h = std::max(0, static_cast<int>(std::ceil(bottomRight.y)) - r.y);
    SDL_RenderSetClipRect(_renderer, &r);
}

void Renderer::Draw(World& world) {
    Camera& cam = world.camera();
    _w = cam.pixelWidth();
    _h = cam.pixelHeight();
    _cam = cam.position + cam.shakeOffset;
    _halfH = cam.halfHeight();
    _halfW = cam.halfWidth();
    _ppu = static_cast<float>(_h) / (2.0f * _halfH);

    Color bg = cam.backgroundColor;
    SDL_SetRenderDrawColor(_renderer, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderClear(_renderer);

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
    ++_frame;
    if (_software && _frame % kResampleIdleFrames == 0) DropUnusedResamples();
}

void Renderer::DrawSprite(const Component& c) {
    auto& s = static_cast<const SpriteRenderer&>(c);
    if (s.sprite.empty()) return;
    const SpriteInfo& info = Sprite(s.sprite);
    if (!info.texture) return;
    const Transform& t = s.transform();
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
        if (fill > 0) DrawRadial(tex, x0, y0, x1, y1, fill, color);
        return;
    }
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect src{0, 0, tw, th};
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
        Copy(*picture, src, dst, color, 0, SDL_FLIP_NONE);
    } else {
        SDL_SetRenderDrawColor(_renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
        SDL_RenderFillRectF(_renderer, &dst);
    }
}

void Renderer::DrawRadial(SDL_Texture* tex, float x0, float y0, float x1, float y1, float fill, Color color) {
    // A fan from the centre, clockwise from the top, clipped to the rectangle.
    constexpr int kSteps = 64;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    SDL_Color col{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    auto vertexAt = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);
        float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // out to the square's edge
        float px = cx + dx * k * hw, py = cy + dy * k * hh;
        SDL_Vertex v;
        v.position = {px, py};
        v.color = col;
        v.tex_coord = {Clamp01((px - x0) / (x1 - x0)), Clamp01((py - y0) / (y1 - y0))};
        return v;
    };
    SDL_Vertex verts[3 * kSteps];
    int n = 0;
    const float total = fill * 6.2831853f;
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * kSteps)));
    SDL_Vertex centre;
    centre.position = {cx, cy};
    centre.color = col;
    centre.tex_coord = {0.5f, 0.5f};
    for (int i = 0; i < steps; ++i) {
        verts[n++] = centre;
        verts[n++] = vertexAt(total * static_cast<float>(i) / static_cast<float>(steps));
        verts[n++] = vertexAt(total * static_cast<float>(i + 1) / static_cast<float>(steps));
    }
    if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
    if (SDL_RenderGeometry(_renderer, tex, verts, n, nullptr, 0) != 0 && !_geometryFailed) {
        _geometryFailed = true;
        Log::Warning(std::string("[Renderer] cannot draw a radial fill: ") + SDL_GetError());
    }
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
    if (label.alignment == TextLabel::Alignment::Left) x -= pad;
    if (label.alignment == TextLabel::Alignment::Right) x += pad;
    x += label.drawOffset.x * _ppu;
    y -= label.drawOffset.y * _ppu;
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(_renderer, text.texture, nullptr, &dst);
}

void Renderer::DrawOverlay(std::string_view line) {
    TextCache::Text text = _text->Get(line, "latin", 14, Color{1, 1, 0.4f, 1}, TextLabel::Alignment::Left, 0);
    if (!text.texture) return;
    SDL_FRect box{4, 4, static_cast<float>(text.width) + 8, static_cast<float>(text.height) + 4};
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 160);
    SDL_RenderFillRectF(_renderer, &box);
    SDL_FRect dst{8, 6, static_cast<float>(text.width), static_cast<float>(text.height)};
    SDL_RenderCopyF(_renderer, text.texture, nullptr, &dst);
}

}  // namespace nc
