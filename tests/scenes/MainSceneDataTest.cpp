// The main scene takes its values from data/main.json through its readers: the potion price the
// labels show is the UI manager's, and the boost row's one height places every boost button.
#include <gtest/gtest.h>

#include <string>

#include "flow/PotionBoosts.h"
#include "flow/UIManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Widgets.h"
#include "scenes/AssetCopy.h"
#include "support/MainGame.h"

namespace nc {
namespace {

TEST(MainSceneData, ThePotionPriceAndTheBoostRowComeFromTheData) {
    test::AssetCopy assets;
    assets.EditJson("data/main.json", [](nlohmann::json& j) {
        j["boosts"]["priceGems"] = 25;
        j["boosts"]["row"] = -3.0;
    });
    HeadlessHost host;
    ASSERT_TRUE(OpenMainScene(host));
    auto* ui = host.Get<UIManager>("UI Manager");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Potions()._priceGems, 25);
    for (const char* button : {"Button_Click10", "Button_Auto10", "Button_AutoTap", "Button_Blitz"}) {
        SCOPED_TRACE(button);
        GameObject* o = host.world().Find(button);
        ASSERT_NE(o, nullptr);
        EXPECT_FLOAT_EQ(o->transform().position().y, -3.0f);
        if (std::string(button) == "Button_Blitz") continue;
        Transform* price = o->transform().Find("PriceTag/Price");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->gameObject().GetComponent<TextLabel>()->text, "25");
    }
}

}  // namespace
}  // namespace nc
