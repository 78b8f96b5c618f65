// The language switch played through the real scenes: settings, language window, OK, and the
// game back in its main scene with every text read from the new language's file.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/PlayTimeManager.h"
#include "flow/ConfigWindow.h"
#include "flow/LanguageWindow.h"
#include "flow/UIManager.h"
#include "platform/Assets.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "scenes/GameScenes.h"
#include "scenes/MainScene.h"
#include "scenes/SettingsWindows.h"
#include "services/LocalizationManager.h"

namespace nc {
namespace {

// The value of a key in one of the localization files, read as the files stand.
std::string FileText(const char* file, const char* key) {
    // A missing file, broken JSON and an unknown key all give an empty text, so a test should
    // check that its expected text is not empty before relying on it.
    auto text = Assets::ReadText(std::string("localization/") + file);
    if (!text) return {};
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and so ends at the next check.
    const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
    if (!table.is_object() || !table.contains("items")) return {};
    // The first item with the key wins. An item lacking either field reads as empty instead of
    // throwing.
    for (const auto& item : table["items"])
        if (item.value("key", "") == key) return item.value("value", "");
    return {};
}

struct LanguageSwitch : ::testing::Test {
    HeadlessHost host;

    // The language is stored before any scene loads, so the first texts are already read in it.
    void Start(const char* storedLanguage) {
        host.store().SetString("System_Language", storedLanguage);
        World& world = host.world();
        RegisterGameScenes(world);
        // The settings contents and screen services on top of the main scene; a main scene
        // that builds them already makes these calls do nothing.
        world.RegisterScene("main", [](World& w) {
            // The main scene has to be built first, since the two calls after it are given the UI
            // manager and the canvas looked up in it.
            BuildMain(w);
            GameObject* uiObject = w.Find("UI Manager");
            BuildSettingsContent(w, uiObject ? uiObject->GetComponent<UIManager>() : nullptr);
            BuildScreenServices(w, w.Find("Canvas"));
        });
        // Only the start scene is loaded by hand; the game has to reach the main scene by itself.
        host.Load("start");
        ASSERT_TRUE(host.RunUntil([&] { return world.activeSceneName() == "main"; }, 3.0));
        host.Step(2);
    }
    UIManager& ui() { return *host.Get<UIManager>("UI Manager"); }
    // Null when the window was not built as well as when it lacks the component, so tests check it
    // before use.
    ConfigWindow* config() {
        return ui()._configWindow ? ui()._configWindow->GetComponent<ConfigWindow>() : nullptr;
    }
    LanguageWindow* language() {
        return ui()._languageWindow ? ui()._languageWindow->GetComponent<LanguageWindow>() : nullptr;
    }
    // A frame runs between press and release, so the game sees them as two separate events.
    void TapAt(const Transform& t) {
        host.TouchDown(t.position());
        host.Step();
        host.TouchUp(t.position());
        host.Step();
    }
    // The path starts below the window, as in "Content/Button_OK". A null window or an unknown
    // path gives null.
    GameObject* Part(GameObject* window, const char* path) {
        Transform* t = window ? window->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(LanguageSwitch, ChoosingRussianRestartsTheGameInRussian) {
    Start("English");
    const std::string englishTitle = FileText("localizedText_en.json", "CONFIG_PLAYTIME");
    const std::string russianTitle = FileText("localizedText_ru.json", "CONFIG_PLAYTIME");
    ASSERT_FALSE(russianTitle.empty());
    // If both languages had the same text, the checks after the switch could not tell that
    // anything had changed.
    ASSERT_NE(englishTitle, russianTitle);

    ui().OnButton_Config();
    host.Step();
    ASSERT_NE(config(), nullptr);
    GameObject* languageButton = Part(ui()._configWindow, "Content/Button_Language");
    ASSERT_NE(languageButton, nullptr);
    ASSERT_TRUE(languageButton->activeInHierarchy());
    EXPECT_EQ(Part(ui()._configWindow, "Content/Label_PlayTime")->GetComponent<TextLabel>()->text,
              englishTitle);
    TapAt(languageButton->transform());
    host.RunFor(0.1);
    EXPECT_FALSE(ui()._configWindow->activeSelf()) << "the settings window closes";
    ASSERT_TRUE(ui()._languageWindow->activeSelf());
    // The list opens on the language in use: 0 is English, and 3 further down is Russian.
    EXPECT_EQ(language()->_select_Index, 0);

    TapAt(Part(ui()._languageWindow, "Content/Items/Button_Russian")->transform());
    EXPECT_EQ(language()->_select_Index, 3);
    // The scene is already called main before OK is pressed, so its name alone would end the wait
    // at once. The restart loads the start scene and then the main one, hence two more loads.
    const int loads = host.world().sceneLoadCount();
    TapAt(Part(ui()._languageWindow, "Content/Button_OK")->transform());
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return host.world().sceneLoadCount() >= loads + 2 && host.world().activeSceneName() == "main";
        },
        3.0));
    host.Step(2);

    EXPECT_EQ(host.store().GetString("System_Language"), "Russian");
    ASSERT_NE(LocalizationManager::instance, nullptr);
    // Looked up through the instance that exists after the restart and compared with the file
    // itself, so the expected text does not pass through the code under test.
    EXPECT_EQ(LocalizationManager::instance->GetLocalizedValue("CONFIG_PLAYTIME"), russianTitle);
    ASSERT_NE(PlayTimeManager::Instance, nullptr) << "a new play-time counter came with the start scene";

    // A text the main screen shows from the start, and the settings window's own.
    const std::string russianTap = FileText("localizedText_ru.json", "PER_TAP");
    ASSERT_FALSE(russianTap.empty());
    EXPECT_EQ(LocalizationManager::instance->GetLocalizedValue("PER_TAP"), russianTap);
    // The restart built the scene anew, so the settings window is opened and its label found again
    // instead of using those from before.
    ui().OnButton_Config();
    host.Step();
    TextLabel* label = Part(ui()._configWindow, "Content/Label_PlayTime")->GetComponent<TextLabel>();
    EXPECT_EQ(label->text, russianTitle);
    // The font has to change with the language too, not just the text.
    EXPECT_EQ(label->fontId, LocalizationManager::instance->GetFont_Dynamic());
    EXPECT_TRUE(Part(ui()._configWindow, "Content/Button_Language")->activeSelf())
        << "Russian keeps the choice";
    EXPECT_FLOAT_EQ(host.world().camera().orthographicSize, 5.0f) << "the restart fitted the camera afresh";
}

TEST_F(LanguageSwitch, ADeviceLanguageWithoutAChoiceShowsNoLanguageButton) {
    Start("Korean");
    ui().OnButton_Config();
    host.Step();
    // The window is open, so the button's own flag is what hides it. The label below still shows
    // the Korean text: only the choice is withheld, not the translation.
    EXPECT_FALSE(Part(ui()._configWindow, "Content/Button_Language")->activeSelf());
    EXPECT_EQ(Part(ui()._configWindow, "Content/Label_PlayTime")->GetComponent<TextLabel>()->text,
              FileText("localizedText_ko.json", "CONFIG_PLAYTIME"));
}

}  // namespace
}  // namespace nc
