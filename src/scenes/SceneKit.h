// Small builders the scene builders share: interface labels, pictures and buttons placed in
// world units, and reading a JSON data file with errors that name the file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc::kit {

// The windows' palette: body text in the panels' outline brown, small print in a softer brown,
// and the dark veil behind a box.
constexpr Color kBodyColor{0.353f, 0.227f, 0.118f, 1};
constexpr Color kSmallPrintColor{0.5f, 0.38f, 0.26f, 1};
constexpr Color kDimColor{0, 0, 0, 0.6f};

GameObject* Label(World& world, GameObject* parent, std::string_view name, Vector3 position, Vector2 size,
                  std::string_view text, std::string_view fontRole, float lineHeight,
                  TextLabel::Alignment alignment = TextLabel::Alignment::Center,
                  Color color = Color::White());

// A label showing the text of a localization key in the current language (it follows a switch).
GameObject* LocalizedLabel(World& world, GameObject* parent, std::string_view name, Vector3 position,
                           Vector2 size, std::string_view key, float lineHeight, Color color,
                           TextLabel::Alignment alignment = TextLabel::Alignment::Center);

GameObject* Picture(World& world, GameObject* parent, std::string_view name, Vector3 position, Vector2 size,
                    std::string_view sprite, Color color = Color::White());

// A template of a sprite on the field, for copies made while the game runs.
GameObject* SpriteTemplate(World& world, std::string_view name, std::string_view sprite, Vector2 size,
                           int sortingOrder);

// A picture that takes clicks, with a centred caption child named "Text".
GameObject* PushButton(World& world, GameObject* parent, std::string_view name, Vector3 position,
                       Vector2 size, std::string_view sprite, std::string_view caption,
                       std::string_view fontRole);

// A push button whose caption shows the text of a localization key, calling onClick when clicked.
GameObject* CaptionButton(World& world, GameObject* parent, std::string_view name, Vector3 position,
                          Vector2 size, std::string_view sprite, std::string_view key,
                          std::function<void()> onClick);

// A scrolling list "Scroll" under parent: its viewport spans top to bottom (world y) and width;
// returns the moving content (named contentName), whose ScrollView is `view`.
GameObject* ScrollList(World& world, GameObject* parent, float top, float bottom, float width,
                       std::string_view contentName, ScrollView*& view);

// A data file under assets/ parsed as JSON; nullopt with a log line naming the file when it is
// missing or malformed.
std::optional<nlohmann::json> ReadJson(std::string_view relativePath);

}  // namespace nc::kit
