/*
 * Lays out one screen that exercises fonts, localized text, tints, fill methods and a button.
 * BuildTestCard reads the font roles, then walks the language table, taking a sample line from
 * each language's file and drawing it in the role of that language's font field. Missing data is
 * logged as a warning and the card is still built, so one broken file does not hide the rest.
 * ClickCounter, put on the button at the end, makes the card respond to presses.
 */
#include "scenes/TestCardScene.h"

#include <string>

#include "platform/Log.h"
#include "platform/Tween.h"
#include "scenes/DataReader.h"
#include "scenes/SceneKit.h"
#include "scenes/StartData.h"

namespace nc {

namespace {

// Each language, its file and the font field its labels use.
struct Language {
    // Also the last part of the file name: "ko" gives localization/localizedText_ko.json.
    const char* code;
    // Must match a name in the font field table of StartData.cpp; an unknown one makes RoleOf
    // return its fallback.
    const char* fontField;
};
constexpr Language kLanguages[] = {
    {"en", "_font_English"},
    {"ko", "_font_Korea"},
    {"ja", "_font_Japan"},
    {"ch", "_font_Chinese"},
    {"cht", "_font_Chinese_Traditional"},
    {"de", "_font_German"},
    {"fr", "_font_French"},
    {"es", "_font_Spain"},
    {"it", "_font_Italian"},
    {"pt", "_font_Portuguese"},
    {"in", "_font_Indonesian"},
    {"ru", "_font_Russian"},
    {"vi", "_font_Vietnamese"},
    {"th", "_font_Thai"},
};

// Returns the value of the first item with the key. A missing list, a missing key and an empty
// value all give "", so the caller cannot tell them apart.
std::string Lookup(const nlohmann::json& file, std::string_view key) {
    // The contains test has to come first: on a const json object, operator[] with an absent key
    // is undefined behaviour.
    if (file.contains("items") && file["items"].is_array())
        for (const auto& item : file["items"])
            if (item.value("key", "") == key) return item.value("value", "");
    return "";
}

// Counts clicks on the card's button and shows the count.
class ClickCounter : public ComponentOf<ClickCounter> {
public:
    int clicks = 0;
    void Start() override {
        // The listener holds a bare this, so the counter must live as long as the button can call
        // it. Without a Button on the same object nothing is counted.
        if (auto* b = gameObject().GetComponent<Button>()) b->onClick.AddListener([this] { Clicked(); });
    }

private:
    void Clicked() {
        ++clicks;
        // The caption is looked up at each click; if it is absent, the click still counts and the
        // button still bounces.
        if (Transform* t = transform().Find("Text"))
            if (auto* label = t->gameObject().GetComponent<TextLabel>())
                label->text = "Tapped <color=#FFE066>" + std::to_string(clicks) + "</color>";
        // Two yoyo loops are one swing up to 1.08 and one back, 2 x 0.08 = 0.16 seconds together.
        Tween::ScaleTo(gameObject(), {1.08f, 1.08f, 1}, 0.08f).SetLoops(2, LoopType::Yoyo);
    }
};

}  // namespace

void BuildTestCard(World& world) {
    world.camera().backgroundColor = Color::FromRGBA(0x2b3a55ff);
    DataReader fontData(kFontDataFile);
    const FontValues fonts = ReadFontData(fontData);
    // Goes on with whatever roles were read; fields left without one fall back to "latin" through
    // roleOf.
    if (!fontData.ok()) Log::Warning("[TestCard] " + fontData.error());
    auto roleOf = [&fonts](const char* field) { return fonts.RoleOf(field, "latin"); };

    GameObject* canvas = world.CreateObject("Canvas");
    kit::Picture(world, canvas, "Panel", {0, 1.35f, 0}, {5.5f, 7.3f}, "ui/panel",
                 Color::FromRGBA(0xfff3d6ff));
    kit::Label(world, canvas, "Title", {0, 4.62f, 0}, {5.2f, 0.5f}, "Nine Chests — test card", "latin", 0.34f,
               TextLabel::Alignment::Center, Color::FromRGBA(0x5a3a1eff));

    // Rows go down by 0.46 from here and labels sit 0.2 lower: the first at 4.15, the fourteenth
    // at 4.35 - 13 x 0.46 - 0.2 = -1.83. A further language needs 0.46 more room above the sprites
    // at -2.75.
    float y = 4.35f;
    for (const Language& lang : kLanguages) {
        auto file = kit::ReadJson(std::string("localization/localizedText_") + lang.code + ".json");
        // An unreadable file and a file without the key end the same way: a warning, and a row
        // that shows just the language code.
        std::string sample = file ? Lookup(*file, "TESTCARD_SAMPLE") : "";
        if (sample.empty()) Log::Warning(std::string("[TestCard] no sample line for ") + lang.code);
        std::string line = std::string("<color=#8a5a2b>") + lang.code + "</color>  " + sample;
        kit::Label(world, canvas, std::string("Sample_") + lang.code, {0.0f, y - 0.2f, 0}, {5.0f, 0.48f},
                   line, roleOf(lang.fontField), 0.2f, TextLabel::Alignment::Left,
                   Color::FromRGBA(0x3a2612ff));
        y -= 0.46f;
    }

    // Pictures with tints, on the field.
    const char* sprites[] = {"ui/coin", "ui/gem", "ui/coin", "ui/gem"};
    // Read as red, green, blue, alpha. The first coin and gem are untinted for comparison; the
    // last gem is greenish with alpha 0xc0, about 75 percent.
    const uint32_t tints[] = {0xffffffff, 0xffffffff, 0xff8080ff, 0x80ff80c0};
    for (int i = 0; i < 4; ++i) {
        GameObject* s = world.CreateObject("Sprite_" + std::to_string(i));
        // The four stand 1.2 apart at x = -1.8, -0.6, 0.6 and 1.8, even around the middle.
        s->transform().SetPosition({-1.8f + 1.2f * static_cast<float>(i), -2.75f, 0});
        auto* r = s->AddComponent<SpriteRenderer>();
        r->sprite = sprites[i];
        r->color = Color::FromRGBA(tints[i]);
        r->size = {0.7f, 0.7f};
        r->sortingOrder = 10;
        // Mirrors the last gem, so the unflipped gem at -0.6 serves as its comparison.
        r->flipX = i == 3;
    }

    // Fills: a gauge from the left, one from the bottom, a clock.
    GameObject* h =
        kit::Picture(world, canvas, "Fill_Horizontal", {-1.0f, -3.55f, 0}, {2.6f, 0.4f}, "ui/gauge");
    h->GetComponent<Image>()->fillMethod = Image::FillMethod::Horizontal;
    // Should show 0.65 x 2.6 = 1.69 units of the gauge's width; the vertical one below shows 0.4 x
    // 0.7 = 0.28 of its height and the clock 0.7 x 360 = 252 degrees.
    h->GetComponent<Image>()->SetFillAmount(0.65f);
    GameObject* v = kit::Picture(world, canvas, "Fill_Vertical", {0.9f, -3.55f, 0}, {0.4f, 0.7f}, "",
                                 Color::FromRGBA(0x4fc3f7ff));
    v->GetComponent<Image>()->fillMethod = Image::FillMethod::Vertical;
    v->GetComponent<Image>()->SetFillAmount(0.4f);
    GameObject* r = kit::Picture(world, canvas, "Fill_Radial", {1.9f, -3.55f, 0}, {0.7f, 0.7f}, "ui/coin");
    r->GetComponent<Image>()->fillMethod = Image::FillMethod::Radial360;
    r->GetComponent<Image>()->SetFillAmount(0.7f);

    GameObject* button =
        kit::PushButton(world, canvas, "Button", {0, -4.4f, 0}, {2.4f, 0.8f}, "ui/button", "Tap me", "latin");
    button->AddComponent<ClickCounter>();
}

}  // namespace nc
