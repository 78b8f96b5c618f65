// The look of the labels that must read over busy pictures (the floating numbers, amounts,
// prices, captions and titles): outline, drop shadow and bold, per label, from
// data/text_styles.json. The main scene builder and the data check read it through the same
// function.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Math.h"
#include "platform/World.h"
#include "scenes/DataReader.h"

namespace nc {

class TextLabel;

constexpr const char* kTextStyleDataFile = "data/text_styles.json";

struct TextStyle {
    bool bold = false;
    float outlineWidth = 0;  // fraction of the em
    Color outlineColor = Color::Clear();
    Vector2 shadowOffset{0, 0};  // fraction of the em, right and down
    Color shadowColor = Color::Clear();

    void ApplyTo(TextLabel& label) const;
};

struct TextStyleValues {
    std::map<std::string, TextStyle, std::less<>> styles;
    // Label object name, or "Parent/Label", to style name.
    std::map<std::string, std::string, std::less<>> labels;
    std::string captionStyle;  // every button's "Text" caption that the labels table does not name

    // The style of the label on that object, or null when it keeps the plain look.
    const TextStyle* StyleFor(const GameObject& labelObject) const;
};

// Every style with all its fields, the caption style and a style for each named label.
TextStyleValues ReadTextStyleData(DataReader& data);
// Styles every label of the scene, inactive ones and the pools' templates included (their copies
// take the look with them).
void ApplyTextStyles(World& world, const TextStyleValues& values);
// Reads the file and styles the scene; a broken file is logged and the labels stay plain.
void ApplyTextStyleFile(World& world);

}  // namespace nc
