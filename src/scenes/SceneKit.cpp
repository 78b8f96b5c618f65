/*
 * Small builders for the parts that scenes are made of, such as labels, pictures, buttons and
 * scroll lists, plus a JSON reader. They stack on each other: a caption button is a push button,
 * which is a picture with a label on it, so a change to Picture or Label reaches the buttons too.
 * Positions are world positions even where a parent is given, and the new object is returned for
 * the caller to finish.
 */
#include "scenes/SceneKit.h"

#include <utility>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "services/LocalizedText.h"

namespace nc::kit {

namespace {
// The buttons' pictures are 96 rows tall: the face spans rows 5 to 83 and its gloss 14 to 36. A
// caption stands at row 52, halfway between the face's middle (44) and the middle of the face
// under the gloss (59.5), so the gloss stays clear above it.
constexpr float kCaptionCentre = (48.0f - 52.0f) / 96.0f;
}  // namespace

GameObject* Label(World& world, GameObject* parent, std::string_view name, Vector3 position, Vector2 size,
                  std::string_view text, std::string_view fontRole, float lineHeight,
                  TextLabel::Alignment alignment, Color color) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().SetPosition(position);
    UIRect* rect = EnsureRect(*o, size);
    // A label often lies over a button; it must let touches through to what is under it.
    rect->raycastTarget = false;
    auto* label = o->AddComponent<TextLabel>();
    label->text.assign(text);
    label->fontId.assign(fontRole);
    label->fontSize = lineHeight;
    label->alignment = alignment;
    label->color = color;
    return o;
}

GameObject* LocalizedLabel(World& world, GameObject* parent, std::string_view name, Vector3 position,
                           Vector2 size, std::string_view key, float lineHeight, Color color,
                           TextLabel::Alignment alignment) {
    GameObject* o =
        Label(world, parent, name, position, size, "", "latin_dynamic", lineHeight, alignment, color);
    // The label starts with empty text; its words are to come from this key.
    o->AddComponent<LocalizedText>()->key.assign(key);
    return o;
}

GameObject* Picture(World& world, GameObject* parent, std::string_view name, Vector3 position, Vector2 size,
                    std::string_view sprite, Color color) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().SetPosition(position);
    EnsureRect(*o, size)->raycastTarget = false;
    auto* image = o->AddComponent<Image>();
    image->sprite.assign(sprite);
    image->color = color;
    return o;
}

GameObject* SpriteTemplate(World& world, std::string_view name, std::string_view sprite, Vector2 size,
                           int sortingOrder) {
    GameObject* o = world.CreateTemplate(name);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite.assign(sprite);
    r->size = size;
    r->sortingOrder = sortingOrder;
    return o;
}

GameObject* PushButton(World& world, GameObject* parent, std::string_view name, Vector3 position,
                       Vector2 size, std::string_view sprite, std::string_view caption,
                       std::string_view fontRole) {
    GameObject* o = Picture(world, parent, name, position, size, sprite);
    // Picture turns touches off, so a button has to turn them back on.
    o->GetComponent<UIRect>()->raycastTarget = true;
    o->AddComponent<Button>();
    // For a button 0.64 high the caption sits about 0.027 below the centre, with a line height of
    // about 0.27. Callers look this child up as "Text", so the name must stay.
    Label(world, o, "Text", position + Vector3{0, size.y * kCaptionCentre, 0}, size, caption, fontRole,
          size.y * 0.42f);
    return o;
}

GameObject* CaptionButton(World& world, GameObject* parent, std::string_view name, Vector3 position,
                          Vector2 size, std::string_view sprite, std::string_view key,
                          std::function<void()> onClick) {
    GameObject* o = PushButton(world, parent, name, position, size, sprite, "", "latin_dynamic");
    o->transform().Find("Text")->gameObject().AddComponent<LocalizedText>()->key.assign(key);
    o->GetComponent<Button>()->onClick.AddListener(std::move(onClick));
    return o;
}

// top must lie above bottom: 3.2 and -4.6 give a view 7.8 high centred on -0.7. The caller gets
// the view through the last parameter and sets its contentHeight itself.
GameObject* ScrollList(World& world, GameObject* parent, float top, float bottom, float width,
                       std::string_view contentName, ScrollView*& view) {
    GameObject* scroll = world.CreateObject("Scroll", parent);
    scroll->transform().SetPosition({0, (top + bottom) * 0.5f, 0});
    EnsureRect(*scroll, {width, top - bottom})->raycastTarget = false;
    view = scroll->AddComponent<ScrollView>();
    GameObject* content = world.CreateObject(contentName, scroll);
    // Starts at the world origin and not at the view's centre, so that at first local and world
    // positions in the list agree.
    content->transform().SetPosition({0, 0, 0});
    view->content = content;
    return content;
}

std::optional<nlohmann::json> ReadJson(std::string_view relativePath) {
    auto text = Assets::ReadText(relativePath);
    if (!text) return std::nullopt;  // logged by Assets
    // The last argument turns exceptions off: broken text gives a discarded value, which is tested
    // next, instead of a throw.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("[Data] " + std::string(relativePath) + " is not valid JSON");
        return std::nullopt;
    }
    return j;
}

}  // namespace nc::kit
