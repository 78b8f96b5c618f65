/*
 * Builds the bird part of the main scene from its data file: a template for each of the two birds,
 * the reward window, and the links between the bird manager, the UI and the game manager. The data
 * is read and checked in full before any template or window is made, so a bad file leaves a
 * disabled manager and nothing half built. The data check uses the same reading function. The
 * callbacks keep plain pointers to the manager and the UI and a reference to the world, so these
 * must outlive them.
 */
#include "scenes/BirdField.h"

#include <memory>

#include "field/Bird.h"
#include "field/BirdManager.h"
#include "flow/GameManager.h"
#include "flow/RewardedVideoSource.h"
#include "flow/UIManager.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "scenes/SceneKit.h"
#include "services/LocalizedText.h"

namespace nc {

namespace {

using kit::kBodyColor;
// These sizes are in the same units as the window size from the data file. Two buttons and the gap
// take 2 * 2.05 + 0.12 = 4.22 of its width.
constexpr Vector2 kRibbonSize{3.7f, 0.86f};
constexpr Vector2 kButtonSize{2.05f, 0.72f};
constexpr float kButtonGap = 0.12f;
// The touch area is a little larger than the bird: it is a moving target.
constexpr float kTouchScale = 1.2f;

std::vector<std::string> ReadFrames(DataReader& data, const std::string& path, int count) {
    std::vector<std::string> frames;
    // The expected count goes with the request for the array's size. The loop stops at the first
    // problem, so the list may be short; callers must look at data.ok() before using it. Paths
    // look like "gem.fly[0]".
    const size_t n = data.ArraySize(path, count);
    for (size_t i = 0; i < n && data.ok(); ++i)
        frames.push_back(data.Sprite(path + "[" + std::to_string(i) + "]"));
    return frames;
}

BirdKindValues ReadKind(DataReader& data, const std::string& at) {
    // Braced initialisers run from left to right, so the fly frames are read, and their problems
    // found, before the fall frames.
    return {ReadFrames(data, at + ".fly", kBirdFlyFrames), ReadFrames(data, at + ".fall", kBirdFallFrames)};
}

// Flapping until the trigger "Fall" plays the fall once.
std::shared_ptr<const AnimatorController> BirdAnimation(const BirdValues& v, const BirdKindValues& k) {
    AnimatorControllerData data;
    // The flight repeats and the fall does not, as the last argument of each clip says.
    data.states.push_back(
        {Bird::kFlyState, AnimationClip::SpriteSequence(k.fly, v.flyFramesPerSecond, true)});
    data.states.push_back(
        {Bird::kFallState, AnimationClip::SpriteSequence(k.fall, v.fallFramesPerSecond, false)});
    // The fall is entered from any state, so the trigger works at whatever point of the flight the
    // bird is hit.
    data.anyState.push_back({Bird::kFallState, {{AnimatorCondition::Mode::Trigger, Bird::kFallTrigger}}});
    data.defaultState = Bird::kFlyState;
    return AnimatorController::Build(std::move(data));
}

GameObject* BirdTemplate(World& world, const char* name, const BirdValues& v, const BirdKindValues& k) {
    GameObject* t = world.CreateTemplate(name);
    auto* sprite = t->AddComponent<SpriteRenderer>();
    // The first flying frame is the picture until the animation takes over; an empty list gives an
    // empty picture name instead of reading a missing element.
    sprite->sprite = k.fly.empty() ? std::string() : k.fly.front();
    sprite->size = v.size;
    // Only the touch box grows, not the picture: a bird of 1.0 by 0.5 gets a box of 1.2 by 0.6.
    t->AddComponent<BoxCollider2D>()->size = v.size * kTouchScale;
    t->AddComponent<Animator>()->controller = BirdAnimation(v, k);
    t->AddComponent<Bird>();
    return t;
}

Button* WindowButton(World& world, GameObject* parent, const char* name, Vector3 at, std::string_view key,
                     std::function<void()> onClick) {
    GameObject* o = kit::PushButton(world, parent, name, at, kButtonSize, "ui/button", "", "latin_dynamic");
    // The button is made with an empty caption and the text key fills it. The child must be called
    // "Text", since the result of the search is used without a test.
    o->transform().Find("Text")->gameObject().AddComponent<LocalizedText>()->key.assign(key);
    auto* button = o->GetComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

struct WindowParts {
    GameObject* window = nullptr;
    TextLabel* gemText = nullptr;
    Button* takeGem = nullptr;
    Button* takeGold = nullptr;
    Button* videoGem = nullptr;
    Button* videoGold = nullptr;
};

// "Window" holds the panel, the title and the two parts, each an icon, its amount and its two
// buttons. The window's own object stands at the panel's middle, so that it opens from there.
WindowParts BuildWindow(World& world, GameObject* canvas, const BirdValues& v, BirdManager* m) {
    WindowParts parts;
    const Vector3 c = v.windowCentre;
    // The outer object is the one switched on and off; the inner one carries everything that is
    // drawn.
    GameObject* root = world.CreateObject("Window_RewardGem", canvas);
    root->transform().SetPosition(c);
    GameObject* window = world.CreateObject("Window", root);
    window->transform().SetPosition(c);
    // The panel takes touches itself, so that a touch between the buttons lands on the window and
    // not on what is behind it.
    kit::Picture(world, window, "Panel", c, v.windowSize, v.windowPanel)
        ->GetComponent<UIRect>()
        ->raycastTarget = true;
    // The title hangs from the upper edge, so it follows the height in the data: a window 6 high
    // puts that edge 3 above the centre.
    const Vector3 top = c + Vector3{0, v.windowSize.y * 0.5f, 0};
    kit::Picture(world, window, "Ribbon", top + Vector3{0, -0.1f, 0}, kRibbonSize, "ui/title_ribbon");
    kit::LocalizedLabel(world, window, "Title", top + Vector3{0, -0.03f, 0}, {kRibbonSize.x - 0.9f, 0.5f},
                        "BIRD_TITLE", 0.32f, kBodyColor);
    kit::LocalizedLabel(world, window, "Text_Desc", c + Vector3{0, 1.05f, 0}, {v.windowSize.x - 0.5f, 0.5f},
                        "BIRD_DESC", 0.25f, kBodyColor);
    // The buttons stand 0.3 above the lower edge. For a height of 6 their middle is at -3 + 0.3 +
    // 0.36 = -2.34 from the centre.
    const float buttonsY = c.y - v.windowSize.y * 0.5f + 0.3f + kButtonSize.y * 0.5f;
    // Each button moves out by half a button and half the gap, (2.05 + 0.12) / 2 = 1.085, which
    // leaves exactly the gap between them.
    const float leftX = c.x - (kButtonSize.x + kButtonGap) * 0.5f;
    const float rightX = c.x + (kButtonSize.x + kButtonGap) * 0.5f;
    // The gem and gold parts occupy the same places, so only one of them should be visible at a
    // time. Both are built here and neither is hidden.
    for (const bool gem : {true, false}) {
        GameObject* part = world.CreateObject(gem ? "Gem" : "Gold", window);
        part->transform().SetPosition(c);
        kit::Picture(world, part, "Icon", c + Vector3{0, 0.3f, 0}, {0.95f, 0.95f},
                     gem ? "ui/gem" : "ui/coin");
        auto* amount = kit::Label(world, part, "Text_Amount", c + Vector3{0, -0.5f, 0}, {4.0f, 0.6f}, "",
                                  "latin", 0.46f, TextLabel::Alignment::Center, kBodyColor)
                           ->GetComponent<TextLabel>();
        if (gem) {
            parts.gemText = amount;
            parts.takeGem = WindowButton(world, part, "Button_Reward_Gem", {leftX, buttonsY, 0},
                                         "BIRD_BUTTON_TAKE", [m] { m->OnButton_Reward_Gem(); });
            parts.videoGem = WindowButton(world, part, "Button_Reward_Ad_Gem", {rightX, buttonsY, 0},
                                          "BIRD_BUTTON_VIDEO_GEM", [m] { m->OnButton_Reward_Ad_Gem(); });
        } else {
            parts.takeGold = WindowButton(world, part, "Button_Reward_Gold", {leftX, buttonsY, 0},
                                          "BIRD_BUTTON_TAKE", [m] { m->OnButton_Reward_Gold(); });
            parts.videoGold = WindowButton(world, part, "Button_Reward_Ad_Gold", {rightX, buttonsY, 0},
                                           "BIRD_BUTTON_VIDEO_GOLD", [m] { m->OnButton_Reward_Ad_Gold(); });
        }
    }
    // The window starts closed; it is switched off only after all its children have been made.
    root->SetActive(false);
    parts.window = root;
    return parts;
}

}  // namespace

BirdValues ReadBirdData(DataReader& data) {
    BirdValues v;
    v.spawnDelayGem = data.Float("spawnDelayGem", 1, 3600);
    v.spawnDelayGold = data.Float("spawnDelayGold", 1, 3600);
    v.flyFramesPerSecond = data.Float("flyFramesPerSecond", 0.5f, 60);
    v.fallFramesPerSecond = data.Float("fallFramesPerSecond", 0.5f, 60);
    const Vector3 size = data.Vec("size");
    // The tests are written as "not within the range" so that a value that is not a number fails
    // too. They run only while the data is sound, so an earlier problem is not replaced by a
    // complaint about a size that was never read.
    if (data.ok() && (!(size.x > 0 && size.x <= 3) || !(size.y > 0 && size.y <= 3)))
        data.Fail("size", "needs both sides above 0 and at most 3");
    v.size = {size.x, size.y};
    v.gem = ReadKind(data, "gem");
    v.gold = ReadKind(data, "gold");
    v.windowCentre = data.Vec("window.centre");
    const Vector3 windowSize = data.Vec("window.size");
    if (data.ok() && (!(windowSize.x > 1 && windowSize.x <= 6) || !(windowSize.y > 1 && windowSize.y <= 10)))
        data.Fail("window.size", "needs a width from 1 to 6 and a height from 1 to 10");
    v.windowSize = {windowSize.x, windowSize.y};
    v.windowPanel = data.Sprite("window.panel");
    // These are the keys BuildWindow puts on its labels and buttons; a key added there belongs in
    // this list too, so that the reader knows of it.
    for (const char* key :
         {"BIRD_TITLE", "BIRD_DESC", "BIRD_BUTTON_TAKE", "BIRD_BUTTON_VIDEO_GEM", "BIRD_BUTTON_VIDEO_GOLD"})
        data.NoteTextKey(key);
    data.RejectUnread();
    return v;
}

void CheckBirdData(DataReader& data) {
    // The values are dropped; what counts is the problem left in the reader.
    ReadBirdData(data);
}

void BuildBirdField(World& world, GameObject* canvas, UIManager* ui, GameManager* gameManager) {
    auto* manager = world.CreateObject("BirdManager")->AddComponent<BirdManager>();
    DataReader data(kBirdDataFile);
    const BirdValues v = ReadBirdData(data);
    if (!data.ok()) {
        Log::Error("[MainScene] " + data.error() + "; no birds fly");
        // The manager object still exists but is disabled, and the links to the UI and the game
        // manager below are not made.
        manager->SetEnabled(false);
        return;
    }
    manager->_template_GemBird = BirdTemplate(world, Bird::kGemName, v, v.gem);
    manager->_template_GoldBird = BirdTemplate(world, Bird::kGoldName, v, v.gold);
    manager->_spawnDelay_Gem = v.spawnDelayGem;
    manager->_spawnDelay_Gold = v.spawnDelayGold;
    const WindowParts parts = BuildWindow(world, canvas, v, manager);
    manager->_window_RewardGem = parts.window;
    manager->_text_GemReward = parts.gemText;
    manager->_showVideoAd = [ui](int type) { ui->Show_VideoAd(type); };
    // The networks are looked up by name at each question, so they need not exist yet when the
    // field is built. One ready video from either is enough.
    manager->_isVideoReady = [&world] {
        for (const char* network : {"AdMobManager", "VideoAd"})
            if (RewardedVideoSource* source = VideoSourceOn(world.Find(network));
                source && source->IsVideoReady())
                return true;
        return false;
    };
    manager->_button_Ad_Gem = parts.videoGem;
    manager->_button_Ad_Gold = parts.videoGold;
    // The UI and the manager share the same window object, so switching it on or off in one place
    // shows in both.
    ui->_window_Reward_Gem = parts.window;
    ui->_button_Reward_Gem = parts.takeGem;
    ui->_button_Reward_Gold = parts.takeGold;
    // The game manager asks through these functions, so it gets the count as it is at that moment,
    // not a copy from the time of building.
    gameManager->_birdGemCount = [manager] { return manager->Get_Count_RewardGem(); };
    gameManager->_birdGoldCount = [manager] { return manager->Get_Count_RewardGold(); };
}

}  // namespace nc
