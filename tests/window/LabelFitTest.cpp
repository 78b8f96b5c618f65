// Every label of the main scene fits its box in each of the fourteen languages, measured with
// the layout the desktop renderer draws with (SDL_ttf and the installed Noto fonts; no display
// needed). A label that wraps fits when its lines stay inside the box without a word cut in two;
// one that shrinks fits at the size it shrinks to.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "platform/DeviceLanguage.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/TextRenderer.h"
#include "services/LocalizationManager.h"
#include "services/LocalizedText.h"
#include "support/MainGame.h"

namespace nc {
namespace {

// The screenshot's window: 960 pixels for the camera's height.
constexpr float kWindowHeightPx = 960;

std::string PathOf(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

void ForEachLabel(GameObject& o, const std::function<void(TextLabel&)>& fn) {
    if (auto* label = o.GetComponent<TextLabel>()) fn(*label);
    for (const auto& child : o.children()) ForEachLabel(*child, fn);
}

struct LabelFit : ::testing::Test {
    FontLibrary fonts;
    TextRenderer text{fonts};
    std::set<std::string> overflows;
    int labelsMeasured = 0;

    // The label's text as it stands, or, for a localized label not shown yet, its key's text.
    void Check(const std::string& language, TextLabel& label, float ppu) {
        if (label.isWorldText || !label.gameObject().GetComponent<UIRect>()) return;
        std::string shown = label.text, role = label.fontId;
        if (const auto* localized = label.gameObject().GetComponent<LocalizedText>();
            localized && !label.gameObject().activeInHierarchy() && LocalizationManager::instance) {
            shown = LocalizationManager::instance->GetLocalizedValue(localized->key);
            role = LocalizationManager::instance->GetFont_Dynamic();
        }
        if (shown.empty() || shown == LocalizationManager::MISSING_TEXT) return;
        // Planned as the renderer plans the label, with the text it would show.
        std::swap(label.text, shown);
        std::swap(label.fontId, role);
        const LabelPlan plan = PlanLabel(text, label, ppu);
        const std::string measured = label.text, planRole(plan.role);
        std::swap(label.text, shown);
        std::swap(label.fontId, role);
        if (plan.pixelSize <= 0 || !plan.hasBox) return;
        ++labelsMeasured;
        if (text.Fits(measured, planRole, plan.pixelSize, plan.boxWidthPx, plan.boxHeightPx, plan.look))
            return;
        const TextRenderer::Metrics one = text.Measure(measured, planRole, plan.pixelSize, 0, plan.look);
        overflows.insert(language + ": " + PathOf(label.gameObject()) + " \"" + measured + "\" is " +
                         std::to_string(one.width) + " px wide on one line at " +
                         std::to_string(plan.pixelSize) + " px; its box is " +
                         std::to_string(plan.boxWidthPx) + " x " + std::to_string(plan.boxHeightPx));
    }

    void CheckScene(const std::string& language, World& world) {
        const float ppu = kWindowHeightPx / (2.0f * world.camera().halfHeight());
        for (const auto& root : world.roots())
            ForEachLabel(*root, [&](TextLabel& label) { Check(language, label, ppu); });
    }
};

TEST_F(LabelFit, EveryLabelFitsItsBoxInEveryLanguage) {
    ASSERT_GT(fonts.FaceCount(), 0u) << "no font installed";
    for (std::string_view language : kGameLanguages) {
        HeadlessHost host;
        host.store().SetString("System_Language", std::string(language));
        ASSERT_TRUE(OpenMainScene(host)) << language;
        World& world = host.world();
        const std::string name(language);
        CheckScene(name, world);
        auto* ui = host.Get<UIManager>("UI Manager");
        ASSERT_NE(ui, nullptr);
        // Each window as the player opens it, so the texts its code fills are measured too.
        const std::vector<std::pair<void (UIManager::*)(), void (UIManager::*)()>> windows = {
            {&UIManager::OnButton_Upgrade, &UIManager::OnButton_Upgrade_Close},
            {&UIManager::OnButton_Map, &UIManager::OnButton_Map_Close},
            {&UIManager::OnButton_Mission, &UIManager::OnButton_Mission_Close},
            {&UIManager::OnButton_Guardian, &UIManager::OnButton_Guardian_Close},
            {&UIManager::OnButton_Shop, &UIManager::OnButton_Shop_Close},
            {&UIManager::OnButton_CollectionBox, &UIManager::OnButton_CollectionBox_Close},
            {&UIManager::OnButton_Config, &UIManager::OnButton_Config_Close},
            {&UIManager::OnButton_LanguageWindow, &UIManager::OnButton_LanguageWindow_Close},
            {&UIManager::OnButton_Rebirth_MsgBox, &UIManager::OnButton_RebirthBox_Close},
            {&UIManager::OnButton_Stat_MsgBox, &UIManager::OnButton_Stat_Close},
            {&UIManager::OnButton_Jam_20, &UIManager::OnButton_Jam_20_Close},
        };
        for (const auto& [open, close] : windows) {
            (ui->*open)();
            host.Step(3);
            CheckScene(name, world);
            (ui->*close)();
            host.Step(3);
        }
    }
    // Every window's labels were measured, not just the main screen's.
    EXPECT_GT(labelsMeasured, 200 * static_cast<int>(kGameLanguages.size()));
    std::string list;
    for (const std::string& line : overflows) list += "\n  " + line;
    EXPECT_TRUE(overflows.empty()) << overflows.size() << " labels do not fit:" << list;
}

}  // namespace
}  // namespace nc
