// A generic alert dialogue: a title, a message and up to two buttons, made as a copy of the
// "Alert View" template and destroyed when dismissed.
//
//     AlertViewOptions options;
//     options.okButtonTitle = "OK";
//     options.okButtonDelegate = [] { ... };
//     AlertViewController::Show("Title", "Message", options);
//
// The template is the game's resource "Alert View": built once, on the first Show, and kept
// until the scene that holds it is unloaded (a later Show builds it again).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "flow/AlertViewOptions.h"
#include "flow/ViewController.h"
#include "platform/GameObject.h"

namespace nc {

class Button;
class TextLabel;
class World;

class AlertViewController : public ComponentOf<AlertViewController, ViewController> {
public:
    static constexpr const char* kTemplateName = "Alert View";

    // The parts of the dialogue, found on its own copy when it wakes.
    TextLabel* titleLabel = nullptr;
    TextLabel* messageLabel = nullptr;
    Button* cancelButton = nullptr;
    TextLabel* cancelButtonLabel = nullptr;
    Button* okButton = nullptr;
    TextLabel* okButtonLabel = nullptr;
    std::function<void()> cancelButtonDelegate;
    std::function<void()> okButtonDelegate;

    // A new dialogue in the running world, over the interface; null when no world runs.
    static AlertViewController* Show(const std::string& title, const std::string& message,
                                     std::optional<AlertViewOptions> options = std::nullopt);

    void UpdateContent(const std::string& title, const std::string& message,
                       const std::optional<AlertViewOptions>& options);
    void OnPressCancelButton();
    void OnPressOKButton();
    // Destroys the dialogue's object.
    void Dismiss();

    std::string Title() const override;
    void SetTitle(const std::string& title) override;

    void Awake() override;

    // The template, built on first use and kept (the class-wide cache); exposed for tests.
    static GameObject* LoadTemplate(World& world);

private:
    // Finds the parts under this copy and binds its buttons.
    void Bind();
    GameObject* ButtonRow() const;

    static inline ObjectHandle s_template{};
};

}  // namespace nc
