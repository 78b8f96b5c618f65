/*
 * Fills the settings window and carries out its buttons. Showing the window refreshes the labels,
 * decides which buttons are offered, packs those into the grid, saves the record and starts the
 * play-time routine. Update_UI is a wider refresh that also brings the UI manager's toggles in
 * line with the sound manager and the game record. Buttons that lead to another window go through
 * the UI manager, which is looked up by name on each use; those for game services go through
 * optional hooks, whose exceptions are caught here.
 */
#include "flow/ConfigWindow.h"

#include <exception>

#include "core/GameRecord.h"
#include "core/PlayTimeManager.h"
#include "core/PrefKeys.h"
#include "economy/Click.h"
#include "flow/UIManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/RebirthButton.h"
#include "services/LocalizationManager.h"
#include "services/SoundManager.h"

namespace nc {

namespace {

constexpr float kPlayTimeTickSeconds = 1.0f;

// The font is set together with the text, so a label follows the localization manager's current
// font at each refresh. Without that manager the label keeps the font it has.
void SetLabel(TextLabel* label, const std::string& text) {
    if (!label) return;
    label->text = text;
    if (const LocalizationManager* loc = LocalizationManager::instance) label->fontId = loc->GetFont();
}

// Runs a hook of another part of the game; a failure there is logged, never passed on.
template <class F>
void RunHook(const F& hook, const char* what) {
    // Catching here lets the caller go on to its next step: a failed score report still leaves the
    // leaderboard screen to be opened. Hooks that may be unset are tested by the callers, since
    // calling an empty std::function throws and would be logged as a failure.
    try {
        hook();
    } catch (const std::exception& e) {
        Log::Error(std::string("[ConfigWindow] ") + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("[ConfigWindow] ") + what + " failed");
    }
}

}  // namespace

// The match is exact and case-sensitive, so the stored setting has to use these very spellings.
bool ConfigWindow::HasLanguageChoice(const std::string& systemLanguage) {
    return systemLanguage == "English" || systemLanguage == "Russian" ||
           systemLanguage == "ChineseSimplified" || systemLanguage == "ChineseTraditional";
}

UIManager* ConfigWindow::FindUIManager() const {
    GameObject* o = world().Find("UI Manager");
    return o ? o->GetComponent<UIManager>() : nullptr;
}

void ConfigWindow::UpdateLabels() {
    GameRecord& record = GameRecord::Instance();
    SetLabel(_text_Version, "ver " + world().application().version);
    SetLabel(_text_GameCount, std::to_string(record.TotalGamePlay()));
    SetLabel(_text_TapCount, std::to_string(record.TotalTapCount()));
    SetLabel(_text_RebirthCount, std::to_string(record.TotalRebirthCount()));
}

void ConfigWindow::OnEnable() {
    UpdateLabels();
    if (_button_NaverCafe) _button_NaverCafe->SetActive(false);
    if (_button_Language)
        _button_Language->SetActive(HasLanguageChoice(Prefs::GetString(PrefKeys::System_Language)));
    // A button that would do nothing is not offered, as the community page's is not.
    if (_button_Rate) _button_Rate->SetActive(!_storePageUrl.empty());
    // This has to follow the SetActive calls above, because the grid is packed by each button's
    // active flag at this moment.
    PlaceGridButtons();
    GameRecord::Instance().Save();
    StartCoroutine(Corutine_PlayTime());
}

void ConfigWindow::PlaceGridButtons() {
    size_t slot = 0;
    for (GameObject* button : _gridButtons) {
        // A hidden button uses up no slot: with the first and third of three buttons shown, they
        // take slots 0 and 1. The button's own flag is tested, not whether its parents are
        // visible.
        if (!button || !button->activeSelf()) continue;
        if (slot == _gridSlots.size()) {
            Log::Warning("[ConfigWindow] more buttons shown than the grid has slots; " + button->name() +
                         " stays where it is");
            // Going on instead of stopping gives each further button without a slot its own
            // warning.
            continue;
        }
        // The rebirth condition is a line of its own under the grid: it stays where it was built.
        GameObject* pinned = nullptr;
        if (button == _button_Rebirth)
            if (const auto* rebirth = button->GetComponent<RebirthButton>())
                if (rebirth->_rebirthDesc) pinned = &rebirth->_rebirthDesc->gameObject();
        // Moving the button would carry along a description parented to it, so the description's
        // world position is read before the move and written back after it.
        const Vector3 pinnedAt = pinned ? pinned->transform().position() : Vector3{};
        button->transform().SetLocalPosition(_gridSlots[slot++]);
        if (pinned) pinned->transform().SetPosition(pinnedAt);
    }
}

Routine ConfigWindow::Corutine_PlayTime() {
    // Ends when the window is hidden: hiding stops the routines of its object.
    while (true) {
        // Updating before the first wait shows the time as soon as the window opens. The label
        // takes its text from the play-time manager and counts nothing itself, so the extra frame
        // in each round adds no error to the time shown.
        Update_PlayTime();
        co_await WaitSeconds(kPlayTimeTickSeconds);
        co_await NextFrame();
    }
}

void ConfigWindow::Update_PlayTime() {
    Log::Info("<color=blue>[ConfigWindow] Update_PlayTime()</color>");
    if (const PlayTimeManager* playTime = PlayTimeManager::Instance)
        SetLabel(_text_PlayTime, playTime->GetPlayTime_StringFormat());
}

void ConfigWindow::Update_UI() {
    UpdateLabels();
    if (UIManager* ui = FindUIManager()) {
        if (const SoundManager* sound = SoundManager::Instance) {
            // Their handlers run just below either way.
            if (ui->_toggle_Music) ui->_toggle_Music->SetIsOnWithoutNotify(!sound->IsMuted_Music());
            // The toggle means "on" while the manager stores "muted", hence the negation. Setting
            // it silently keeps the handler from running twice, once for the change and once for
            // the direct call below.
            if (ui->_toggle_Sound) ui->_toggle_Sound->SetIsOnWithoutNotify(!sound->IsMuted_Sound());
        }
        if (ui->_toggle_Music) ui->OnToggle_Music(ui->_toggle_Music->isOn());
        if (ui->_toggle_Sound) ui->OnToggle_Sound(ui->_toggle_Sound->isOn());
        GameRecord& record = GameRecord::Instance();
        // Only a stored value of exactly 1 turns these two on; any other number shows as off.
        if (ui->_toggle_CoinFX) ui->_toggle_CoinFX->SetIsOn(record.IsCoinEffect() == 1);
        if (ui->_toggle_GuardianMove) ui->_toggle_GuardianMove->SetIsOn(record.IsGuardianMove() == 1);
        // The look of the toggles is refreshed last, when all four have their final values.
        for (Toggle* toggle :
             {ui->_toggle_Music, ui->_toggle_Sound, ui->_toggle_CoinFX, ui->_toggle_GuardianMove})
            if (toggle) UIManager::ShowToggleState(*toggle);
    } else {
        Log::Warning("[ConfigWindow] Update_UI() no UI Manager; the settings toggles are left as they are");
    }
    if (_updateRebirthButton) RunHook(_updateRebirthButton, "the rebirth button's refresh");
    // The counter is set again from the saved play time, with 0 as the default for a player who
    // has none saved.
    if (PlayTimeManager* playTime = PlayTimeManager::Instance)
        playTime->ResetPlayTime(Prefs::GetFloat(PrefKeys::PlayTime, 0.0f));
}

int ConfigWindow::ItemScore() const {
    // A missing score counts as 0, so the callers always have a number to report.
    return Click::ItemScore(world()).value_or(0);
}

void ConfigWindow::OnButton_Rank() {
    Log::Info("<color=blue>[ConfigWindow] OnButton_Rank()</color>");
    const int itemScore = ItemScore();
    Log::Info("<color=blue>[ConfigWindow] OnButton_Rank() Item_Score = </color>" + std::to_string(itemScore));
    // Both the scene object and the hook are required. The score has been logged by now, so the
    // log has it even when nothing is reported.
    if (!world().Find("GooglePlayManager") || !_reportScore) {
        Log::Warning("[ConfigWindow] OnButton_Rank() no game services; the scores are not reported");
        return;
    }
    const int rebirths = GameRecord::Instance().TotalRebirthCount();
    // Each call is guarded on its own, so one failure does not hold back the others. The scores go
    // out before the leaderboard screen is asked for. The lambdas capture locals by reference,
    // which holds because RunHook calls them before it returns.
    RunHook([&] { _reportScore(_leaderboardId_Items, itemScore); }, "reporting the item score");
    RunHook([&] { _reportScore(_leaderboardId_Rebirth, rebirths); }, "reporting the rebirth count");
    if (_unlockAchievement) RunHook([&] { _unlockAchievement(itemScore); }, "the achievement");
    if (_showLeaderboardUI) RunHook(_showLeaderboardUI, "the leaderboard screen");
}

void ConfigWindow::OnButton_Achievement() {
    Log::Info("<color=blue>[ConfigWindow] OnButton_Achievement()</color>");
    if (!_showAchievementUI) {
        Log::Warning("[ConfigWindow] OnButton_Achievement() no game services; no achievement screen");
        return;
    }
    // A collection that reached the mark since the last look shows the achievement unlocked.
    if (_unlockAchievement) RunHook([&] { _unlockAchievement(ItemScore()); }, "the achievement");
    RunHook(_showAchievementUI, "the achievement screen");
}

// Both page buttons come through here; an empty address ends in a warning naming the page and
// never reaches OpenURL.
void ConfigWindow::OpenPage(const std::string& url, const char* what) {
    if (url.empty()) {
        Log::Warning(std::string("[ConfigWindow] no address for the ") + what + "; nothing opened");
        return;
    }
    world().application().OpenURL(url);
}

void ConfigWindow::OnButton_Rate() {
    Log::Info("<color=red>[ConfigWindow] OnButton_Rate()</color>");
    OpenPage(_storePageUrl, "store page");
}

void ConfigWindow::OnButton_NaverCafe() {
    Log::Info("<color=red>[ConfigWindow] OnButton_NaverCafe()</color>");
    OpenPage(_communityPageUrl, "community page");
}

void ConfigWindow::OnButton_Stat() {
    // Without a UI manager the press does nothing and this window stays open. Otherwise the
    // statistics box is requested first and this window is closed after it; the rebirth and
    // language buttons keep the same order.
    if (UIManager* ui = FindUIManager()) {
        ui->OnButton_Stat_MsgBox();
        ui->OnButton_Config_Close();
    }
}

void ConfigWindow::OnButton_Rebirth() {
    if (UIManager* ui = FindUIManager()) {
        ui->OnButton_Rebirth_MsgBox();
        ui->OnButton_Config_Close();
    }
}

void ConfigWindow::OnButton_Language() {
    if (UIManager* ui = FindUIManager()) {
        ui->OnButton_LanguageWindow();
        ui->OnButton_Config_Close();
    }
}

}  // namespace nc
