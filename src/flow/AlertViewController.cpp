/*
 * Builds the dialogue in code as a template and shows each alert as a fresh copy under the canvas.
 * Show fills the copy through UpdateContent, which sets texts, fonts, button visibility and the
 * two actions; a press then runs its stored action and destroys the copy. Parts are looked up by
 * path, so the names given in LoadTemplate and MakeButton must match the paths in Bind and
 * ButtonRow.
 */
#include "flow/AlertViewController.h"

#include <exception>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"

namespace nc {

namespace {

constexpr const char* kDefaultOkTitle = "OK";
constexpr Color kDimColor{0, 0, 0, 0.55f};
constexpr Color kTitleColor{0.36f, 0.2f, 0.07f, 1};
constexpr Color kMessageColor{0.17f, 0.1f, 0.05f, 1};

// Parts ignore touches by default, so a panel or caption does not take them; MakeButton turns them
// on again for the button itself.
GameObject* Part(World& world, GameObject* parent, const char* name, Vector3 at, Vector2 size) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    EnsureRect(*o, size)->raycastTarget = false;
    return o;
}

TextLabel* AddLabel(GameObject& o, float height, Color color) {
    auto* label = o.AddComponent<TextLabel>();
    label->fontSize = height;
    label->color = color;
    return label;
}

// The two buttons stand at -1.1 and 1.1, so 2.2 apart; at a width of 1.9 each, that leaves a gap
// of 0.3 between them.
GameObject* MakeButton(World& world, GameObject* row, const char* name, float x) {
    GameObject* b = Part(world, row, name, {x, 0, 0}, {1.9f, 0.62f});
    b->GetComponent<UIRect>()->raycastTarget = true;
    b->AddComponent<Image>()->sprite = "ui/button";
    b->AddComponent<Button>();
    GameObject* text = Part(world, b, "Text", {0, 0.03f, 0}, {1.8f, 0.5f});
    AddLabel(*text, 0.26f, Color::White());
    return b;
}

// An exception from an action is logged and stopped here, so the press handler still reaches
// Dismiss and the dialogue closes. A button with no action simply closes it.
void RunAction(const std::function<void()>& action, const char* which) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        Log::Error(std::string("[AlertViewController] ") + which + " action failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("[AlertViewController] ") + which + " action failed");
    }
}

}  // namespace

GameObject* AlertViewController::LoadTemplate(World& world) {
    if (GameObject* kept = s_template.Get()) return kept;
    // The dialogue covers the screen with a dim layer that keeps touches off the field.
    GameObject* root = world.CreateTemplate(kTemplateName);
    EnsureRect(*root, {40, 40})->raycastTarget = true;
    root->AddComponent<Image>()->color = kDimColor;
    GameObject* panel = Part(world, root, "Panel", {0, 0, 0}, {4.9f, 3.4f});
    panel->AddComponent<Image>()->sprite = "ui/panel";
    AddLabel(*Part(world, panel, "Title", {0, 1.08f, 0}, {4.4f, 0.5f}), 0.36f, kTitleColor);
    AddLabel(*Part(world, panel, "Message", {0, 0.2f, 0}, {4.4f, 1.3f}), 0.28f, kMessageColor);
    GameObject* row = Part(world, panel, "Buttons", {0, -1.0f, 0}, {4.4f, 0.7f});
    MakeButton(world, row, "Cancel", -1.1f);
    MakeButton(world, row, "OK", 1.1f);
    // The controller goes on last, when the parts that Bind looks up already exist.
    root->AddComponent<AlertViewController>();
    s_template = root->handle();
    return root;
}

// The caller does not own the returned dialogue: a press or Dismiss destroys it, so the pointer
// must not be used after that.
AlertViewController* AlertViewController::Show(const std::string& title, const std::string& message,
                                               std::optional<AlertViewOptions> options) {
    World* world = World::Current();
    if (!world) {
        Log::Error("[AlertViewController] Show() without a running world");
        return nullptr;
    }
    GameObject* original = LoadTemplate(*world);
    GameObject* canvas = world->Find("Canvas");
    GameObject* copy = world->Instantiate(*original, canvas);
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetAsLastSibling();
    auto* controller = copy->GetComponent<AlertViewController>();
    if (!controller) return nullptr;
    controller->UpdateContent(title, message, options);
    return controller;
}

void AlertViewController::Awake() {
    Bind();
}

void AlertViewController::Bind() {
    // A copy carries the template's pointers; find this copy's own parts.
    Transform& t = gameObject().transform();
    auto label = [&](const char* path) -> TextLabel* {
        Transform* part = t.Find(path);
        return part ? part->gameObject().GetComponent<TextLabel>() : nullptr;
    };
    auto button = [&](const char* path) -> Button* {
        Transform* part = t.Find(path);
        return part ? part->gameObject().GetComponent<Button>() : nullptr;
    };
    titleLabel = label("Panel/Title");
    messageLabel = label("Panel/Message");
    cancelButton = button("Panel/Buttons/Cancel");
    cancelButtonLabel = label("Panel/Buttons/Cancel/Text");
    okButton = button("Panel/Buttons/OK");
    okButtonLabel = label("Panel/Buttons/OK/Text");
    // The handlers below capture this, so the template gets its part pointers but no listeners of
    // its own.
    if (gameObject().IsTemplate()) return;
    if (cancelButton) {
        // Bind can run twice on one copy, from UpdateContent and later from Awake. Without
        // clearing first, one press would run the action twice.
        cancelButton->onClick.RemoveAllListeners();
        cancelButton->onClick.AddListener([this] { OnPressCancelButton(); });
    }
    if (okButton) {
        okButton->onClick.RemoveAllListeners();
        okButton->onClick.AddListener([this] { OnPressOKButton(); });
    }
}

GameObject* AlertViewController::ButtonRow() const {
    Transform* row = gameObject().transform().Find("Panel/Buttons");
    return row ? &row->gameObject() : nullptr;
}

void AlertViewController::UpdateContent(const std::string& title, const std::string& message,
                                        const std::optional<AlertViewOptions>& options) {
    if (!titleLabel && !okButton) Bind();  // made while a scene was being built: not awake yet
    const LocalizationManager* loc = LocalizationManager::instance;
    auto setText = [&](TextLabel* label, const std::string& text) {
        if (!label) return;
        label->text = text;
        // Without a localization manager the label keeps the font it has.
        if (loc) label->fontId = loc->GetFont_Dynamic();
    };
    setText(titleLabel, title);
    setText(messageLabel, message);
    GameObject* row = ButtonRow();
    // With no options the dialogue is a plain notice with OK alone. Both actions are cleared
    // because a dialogue can be filled again, and a press would otherwise run the earlier ones.
    if (!options) {
        if (row) row->SetActive(true);
        if (cancelButton) cancelButton->gameObject().SetActive(false);
        if (okButton) okButton->gameObject().SetActive(true);
        setText(okButtonLabel, kDefaultOkTitle);
        cancelButtonDelegate = nullptr;
        okButtonDelegate = nullptr;
        return;
    }
    // The presence of a caption decides, not its text: an empty string still shows a button, while
    // an unset one hides it. With only okButtonTitle set, cancel is false and ok is true, so the
    // row stays and Cancel goes.
    const bool cancel = options->cancelButtonTitle.has_value();
    const bool ok = options->okButtonTitle.has_value();
    // With neither caption no press can close the dialogue, and code has to call Dismiss.
    if (row) row->SetActive(cancel || ok);
    if (cancelButton) cancelButton->gameObject().SetActive(cancel);
    if (okButton) okButton->gameObject().SetActive(ok);
    setText(cancelButtonLabel, options->cancelButtonTitle.value_or(""));
    setText(okButtonLabel, options->okButtonTitle.value_or(""));
    cancelButtonDelegate = options->cancelButtonDelegate;
    okButtonDelegate = options->okButtonDelegate;
}

void AlertViewController::OnPressCancelButton() {
    // The action runs before Dismiss, while the dialogue still exists.
    RunAction(cancelButtonDelegate, "cancel");
    Dismiss();
}

void AlertViewController::OnPressOKButton() {
    RunAction(okButtonDelegate, "OK");
    Dismiss();
}

void AlertViewController::Dismiss() {
    world().Destroy(&gameObject());
}

std::string AlertViewController::Title() const {
    return titleLabel ? titleLabel->text : std::string();
}

// Changes the text alone; the font stays as UpdateContent left it.
void AlertViewController::SetTitle(const std::string& title) {
    if (titleLabel) titleLabel->text = title;
}

}  // namespace nc
