/*
 * Fills the box from the game record in one pass each time it is shown. Every maximum mark is
 * hidden first, then each bonus writes its text and brings back its own mark if its limit is
 * reached. The texts are not refreshed while the box stays open.
 */
#include "progression/Stat_Window.h"

#include <cstdint>
#include <string>

#include "core/GameConstant.h"
#include "core/GameFormula.h"
#include "core/GameRecord.h"
#include "progression/RebirthTexts.h"
#include "services/TextFormat.h"

namespace nc {

using rebirth_text::Font;
using rebirth_text::Set;
using rebirth_text::ShowMark;

namespace {
// The inventory ceiling every game starts with; rebirths add to it.
constexpr int kBaseInven = 10;
// The luck shown as the base before the rebirths' share.
constexpr int kBaseLucky = 5;
}  // namespace

void Stat_Window::OnEnable() {
    GameRecord& record = GameRecord::Instance();
    const int n = record.TotalRebirthCount();
    // The stored ceiling already includes the starting 10, so the text splits it: 14 shows as
    // "10+4".
    const int inven = record.Max_Inven_Level();
    Set(_text_GameCount, std::to_string(record.TotalGamePlay()), Font::Normal);
    Set(_text_TapCount, std::to_string(record.TotalTapCount()), Font::Normal);
    Set(_text_RebirthCount, std::to_string(n), Font::Normal);
    for (TextLabel* mark :
         {_text_Reward_Max_01, _text_Reward_Max_02, _text_Reward_Max_03, _text_Reward_Max_04})
        ShowMark(mark, false);

    Set(_text_Reward_Inven,
        FormatWith("{0} <color=cyan>{1}+{2}</color>",
                   {Localized("REBIRTH_REWARD_INVEN"), std::to_string(kBaseInven),
                    std::to_string(inven - kBaseInven)}),
        Font::Dynamic);
    if (inven >= GameConstant::MAX_INVEN_LV) ShowMark(_text_Reward_Max_02, true);

    // The limit is compared with the rebirths' share alone; the base of 5 is only shown in front
    // of it.
    const int lucky = GameFormula::Get_TotalLucky(n);
    Set(_text_Reward_Lucky,
        FormatWith("{0} <color=cyan>{1}+{2}%</color>",
                   {Localized("REBIRTH_LUCKY"), std::to_string(kBaseLucky), std::to_string(lucky)}),
        Font::Dynamic);
    if (lucky >= GameConstant::MAX_REBIRTH_LUCKY) ShowMark(_text_Reward_Max_01, true);

    // Each rebirth takes off one percent, so 12 rebirths show -12%. From the limit on the text is
    // fixed, so its figure must be changed together with the constant.
    if (n < GameConstant::MAX_REBIRTH_CHEST_OPEN_PER) {
        Set(_text_Reward_ChestTap,
            FormatWith("{0} <color=cyan>-{1}%</color>", {Localized("REBIRTH_CHEST_TAP"), std::to_string(n)}),
            Font::Dynamic);
    } else {
        Set(_text_Reward_ChestTap, Localized("REBIRTH_CHEST_TAP") + "<color=cyan> -35%</color>",
            Font::Dynamic);
        ShowMark(_text_Reward_Max_03, true);
    }

    // Ten percent per rebirth: 7 show +70%. The test multiplies in 64 bits so that a huge count
    // cannot overflow; the plain product below is reached only under the limit.
    if (int64_t{n} * 10 <= GameConstant::MAX_REBIRTH_CHEST_GOLD - 1) {
        Set(_text_Reward_ChestGold,
            FormatWith("{0} <color=cyan>+{1}%</color>",
                       {Localized("REBIRTH_CHEST_GOLD"), std::to_string(n * 10)}),
            Font::Dynamic);
    } else {
        Set(_text_Reward_ChestGold, Localized("REBIRTH_CHEST_GOLD") + "<color=cyan> +900%</color>",
            Font::Dynamic);
        ShowMark(_text_Reward_Max_04, true);
    }
}

}  // namespace nc
