/*
 * Connects the reward shown to the player with the reward paid out. OnEnable derives the texts
 * from the stored rebirth count and the chest levels, and leaves the gem amount in _rewardGem.
 * OnButton_Rebirth_Yes passes on that same field without recomputing it, so the box must have been
 * enabled first. It then raises the stored count, from which the next showing starts.
 */
#include "progression/RebirthWindow.h"

#include <cstdint>
#include <string>

#include "core/GameConstant.h"
#include "core/GameFormula.h"
#include "core/GameRecord.h"
#include "core/KeyRanges.h"
#include "economy/Click.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "progression/ProgressionLinks.h"
#include "progression/RebirthTexts.h"
#include "services/TextFormat.h"

namespace nc {

using rebirth_text::Font;
using rebirth_text::Set;
using rebirth_text::ShowMark;

void RebirthWindow::OnEnable() {
    GameObject* clickObject = world().Find("Click");
    _click = clickObject ? clickObject->GetComponent<Click>() : nullptr;
    // The marks are hidden first because the code below only turns them on; one left from an
    // earlier showing would otherwise stay visible.
    for (TextLabel* mark :
         {_text_Reward_Max_01, _text_Reward_Max_02, _text_Reward_Max_03, _text_Reward_Max_04})
        ShowMark(mark, false);

    GameRecord& record = GameRecord::Instance();
    const int c = record.TotalRebirthCount();
    const int next = SaturatingAdd(c, 1);  // this rebirth's number
    Set(_text_Title,
        FormatWith("{0} {1}{2}",
                   {Localized("REBIRTH_TITLE01"), std::to_string(next), Localized("REBIRTH_TITLE02")}),
        Font::Dynamic);

    const int levels = _click ? _click->Get_AllChest_Level() : 0;
    if (!_click) Log::Warning("[RebirthWindow] no \"Click\"; the gem reward counts no chest levels");
    _rewardGem = kRewardGemPerLevel * levels - kRewardGemOffset;
    Set(_text_Reward, "x" + std::to_string(_rewardGem), Font::Normal);

    const bool invenMax = record.Max_Inven_Level() >= GameConstant::MAX_INVEN_LV;
    Set(_text_Reward_Inven,
        Localized("REBIRTH_REWARD_INVEN") +
            (invenMax ? "<color=cyan> +90</color>" : "<color=cyan> +1</color>"),
        Font::Dynamic);
    if (invenMax) ShowMark(_text_Reward_Max_02, true);

    // Luck is asked for the rebirth about to happen, while the tap and gold tests below work from
    // those already done: with c = 4, luck uses 5 and gold uses 4 * 10 = 40.
    const bool luckMax = GameFormula::Get_TotalLucky(next) >= GameConstant::MAX_REBIRTH_LUCKY;
    Set(_text_Reward_Lucky,
        Localized("REBIRTH_LUCKY") +
            (luckMax ? std::string("<color=cyan> +60%</color>")
                     : "<color=cyan> +" + std::to_string(GameFormula::Get_Lucky(next)) + "%</color>"),
        Font::Dynamic);
    if (luckMax) ShowMark(_text_Reward_Max_01, true);

    const bool tapMax = c >= GameConstant::MAX_REBIRTH_CHEST_OPEN_PER;
    Set(_text_Reward_ChestTap,
        Localized("REBIRTH_CHEST_TAP") + (tapMax ? "<color=cyan> -35%</color>" : "<color=cyan> -1%</color>"),
        Font::Dynamic);
    if (tapMax) ShowMark(_text_Reward_Max_03, true);

    // For whole numbers this equals c * 10 >= the maximum. The product is 64-bit because a count
    // near the top of int would overflow when multiplied.
    const bool goldMax = int64_t{c} * 10 > GameConstant::MAX_REBIRTH_CHEST_GOLD - 1;
    Set(_text_Reward_ChestGold,
        Localized("REBIRTH_CHEST_GOLD") +
            (goldMax ? "<color=cyan> +900%</color>" : "<color=cyan> +10%</color>"),
        Font::Dynamic);
    if (goldMax) ShowMark(_text_Reward_Max_04, true);
}

void RebirthWindow::OnButton_Rebirth_Yes() {
    GameObject* gameManager = world().Find("Game Manager");
    if (RebirthRun* run = gameManager ? gameManager->GetComponent<RebirthRun>() : nullptr) {
        // The reward must be set before the run starts, since StartRebirth takes no arguments.
        run->SetRebirthReward(_rewardGem, _rewardKey);
        run->StartRebirth();
    } else {
        Log::Error("[RebirthWindow] no \"Game Manager\" to run the rebirth");
    }
    GameRecord& record = GameRecord::Instance();
    // Raised after StartRebirth returns, so whatever that call does directly still reads the old
    // count.
    record.SetTotalRebirthCount(SaturatingAdd(record.TotalRebirthCount(), 1));
    GameObject* uiObject = world().Find("UI Manager");
    if (RebirthBoxScreen* ui = uiObject ? uiObject->GetComponent<RebirthBoxScreen>() : nullptr)
        ui->OnButton_RebirthBox_Close();
}

}  // namespace nc
