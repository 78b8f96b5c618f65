/*
 * Reads named text styles and lays them over the labels of a built scene. ReadTextStyleData fills
 * the style table first and then checks the caption style and the label table against it.
 * ApplyTextStyles walks the object trees of the scene and of the pool templates, asking StyleFor
 * which style a label gets. Labels without a match are left untouched, and applying the same
 * values twice changes nothing more, as a style is plain assignment. It has to run after the
 * labels exist; later ones get a look only by being copied from a styled object.
 */
#include "scenes/TextStyles.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

constexpr float kMostOutline = 0.25f;  // of the em: past this the ring swallows the counters
constexpr float kMostShadow = 0.3f;

// Goes on into the children whether or not this object has a label or a style, so nested labels
// are reached below plain containers.
void StyleTree(GameObject& object, const TextStyleValues& values) {
    if (auto* label = object.GetComponent<TextLabel>())
        if (const TextStyle* style = values.StyleFor(object)) style->ApplyTo(*label);
    for (const auto& child : object.children()) StyleTree(*child, values);
}

}  // namespace

// Overwrites all five fields, so a style without an outline also removes one the label had before.
void TextStyle::ApplyTo(TextLabel& label) const {
    label.bold = bold;
    label.outlineWidth = outlineWidth;
    label.outlineColor = outlineColor;
    label.shadowOffset = shadowOffset;
    label.shadowColor = shadowColor;
}

namespace {

// Copies made from a template carry its name with a suffix for each generation.
std::string_view TemplateName(std::string_view name) {
    constexpr std::string_view kClone = "(Clone)";
    while (name.size() > kClone.size() && name.substr(name.size() - kClone.size()) == kClone)
        name.remove_suffix(kClone.size());
    return name;
}

}  // namespace

// Tries "Parent/Label", then the bare name, then the button caption rule; the first hit decides.
// The pointer leads into the styles map, so it is valid only while these values live and keep that
// entry.
const TextStyle* TextStyleValues::StyleFor(const GameObject& labelObject) const {
    // A table entry whose style does not exist gives null at once, without trying the weaker
    // rules.
    auto styleNamed = [&](std::string_view style) -> const TextStyle* {
        auto it = styles.find(style);
        return it == styles.end() ? nullptr : &it->second;
    };
    const std::string_view name = TemplateName(labelObject.name());
    const Transform* parent = labelObject.transform().parent();
    // "Parent/Label" first: generic names ("Text_01") mean different things in different places.
    if (parent) {
        // Both parts are stripped of copy suffixes: a "Price" under "Shop(Clone)" is looked up as
        // "Shop/Price".
        std::string path(TemplateName(parent->gameObject().name()));
        path += '/';
        path += name;
        if (auto it = labels.find(path); it != labels.end()) return styleNamed(it->second);
    }
    if (auto it = labels.find(name); it != labels.end()) return styleNamed(it->second);
    // A button's caption is its "Text" child; other labels a button holds (a note under it) are not.
    if (!captionStyle.empty() && name == "Text" && parent && parent->gameObject().GetComponent<Button>())
        return styleNamed(captionStyle);
    return nullptr;
}

TextStyleValues ReadTextStyleData(DataReader& data) {
    TextStyleValues out;
    for (const std::string& name : data.Keys("styles")) {
        const std::string at = "styles." + name;
        TextStyle style;
        style.bold = data.Bool(at + ".bold");
        style.outlineWidth = data.Float(at + ".outline", 0, kMostOutline);
        style.outlineColor = data.ColorHex(at + ".outlineColor");
        const Vector3 shadow = data.Vec(at + ".shadow");
        // Checks sideways and vertical reach separately and in both directions, so -0.4 fails just
        // as 0.4 does. The third component is not used.
        if (data.ok() && (std::abs(shadow.x) > kMostShadow || std::abs(shadow.y) > kMostShadow))
            data.Fail(at + ".shadow", "reaches further than " + std::to_string(kMostShadow) + " of the em");
        style.shadowOffset = {shadow.x, shadow.y};
        style.shadowColor = data.ColorHex(at + ".shadowColor");
        out.styles.emplace(name, style);
    }
    // Relies on the style table being complete, so the captions and labels must be read after the
    // loop above.
    auto known = [&](const std::string& path, const std::string& style) {
        if (data.ok() && !out.styles.count(style))
            data.Fail(path, "names the style \"" + style + "\", which styles does not have");
    };
    out.captionStyle = data.String("captions");
    known("captions", out.captionStyle);
    for (const std::string& label : data.Keys("labels")) {
        const std::string at = "labels." + label;
        std::string style = data.String(at);
        known(at, style);
        out.labels.emplace(label, std::move(style));
    }
    data.RejectUnread();
    // A failure drops the good entries too, so a caller gets the full table or an empty one that
    // matches no label.
    if (!data.ok()) return {};
    return out;
}

void ApplyTextStyles(World& world, const TextStyleValues& values) {
    for (const auto& root : world.roots()) StyleTree(*root, values);
    // Found by name: the hub's Awake, which makes it the instance, may not have run yet.
    GameObject* hubObject = world.Find("ObjectPoolHub");
    // When the object is found, its own component is used even if that is null; the static
    // instance serves only when no object has the name.
    if (ObjectPoolHub* hub = hubObject ? hubObject->GetComponent<ObjectPoolHub>() : ObjectPoolHub::instance)
        for (PoolInfo& info : hub->poolInfo)
            if (info.templateObject) StyleTree(*info.templateObject, values);
}

void ApplyTextStyleFile(World& world) {
    DataReader data(kTextStyleDataFile);
    const TextStyleValues values = ReadTextStyleData(data);
    if (!data.ok()) {
        Log::Error("[TextStyles] " + data.error() + "; the labels keep their plain look");
        return;
    }
    ApplyTextStyles(world, values);
}

}  // namespace nc
