/*
 * Runs one endless coroutine that looks at the game, carries out the first thing it finds to do
 * and then looks again from the top. An offer window comes first, then a rebirth, a free video,
 * ready missions and last a purchase, so buying goes on only when nothing else calls. The scene's
 * entries are gathered once, and prices and levels are read from them afresh before each purchase.
 * A purchase visit opens one window, buys there for as long as the next step belongs to it, and
 * closes it. The waits between presses matter, because the game moves on only while the coroutine
 * is suspended.
 */
#include "devtools/GreedyBuyer.h"

#include "core/GameRecord.h"
#include "economy/Click.h"
#include "field/Guardian.h"
#include "field/GuardianManager.h"
#include "flow/UIManager.h"
#include "flow/VideoAdButton.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "progression/BackImageButton.h"
#include "progression/GuardianButton.h"
#include "progression/MissionButton.h"
#include "progression/RebirthButton.h"
#include "progression/ShopButton.h"
#include "progression/SkillButton.h"
#include "progression/UpgradeChest.h"

namespace nc {

namespace {

constexpr float kWindowSettleSeconds = 0.6f;  // a window slides in or out in about half a second
constexpr float kVideoLookSeconds = 0.5f;
// With a look every 0.5 s, 30 looks make a wait of at most about 15 s.
constexpr int kVideoWaitLooks = 30;  // a video is given up on after this many looks
// Buying within a visit goes on without a wait, so this cap is what ends the visit if a step stays
// on offer however often it is pressed.
constexpr int kMaxStepsPerVisit = 100000;
// Serves both as the _itemType that picks the shop entry and as the argument its buy handler gets,
// so the two uses must agree.
constexpr int kInventoryItem = 1;
// The rebirth run takes 10 s; the field is back after 7 s.
constexpr float kRebirthRunSeconds = 10.5f;

// The windows are hidden, so they are reached through the UI manager, not by name.
template <class T>
void CollectUnder(GameObject* window, std::vector<T*>& out) {
    // A null window leaves the list as it was, so its entries are simply not shopped for.
    if (window) window->GetComponentsInChildren<T>(out, true);
}

}  // namespace

void GreedyBuyer::Start() {
    // Zero is a valid game time, so "not yet" has to be a negative number; the arrays start out as
    // zeros and must be filled before the first look.
    _unlockSeconds.fill(-1.0);
    _firstClaimSeconds.fill(-1.0);
    // The record's counter may already stand above zero, so rewardsPaid() reports the difference
    // from this value.
    _rewardsAtStart = GameRecord::Instance().TotalRewardAdCount();
    StartCoroutine(Shopping());
}

// Must run before anything is bought or claimed, and after the scene's objects exist. The window
// lists hang on the UI manager, so without one they stay empty, and NextStep() refuses as long as
// the wallet or the UI manager is null.
void GreedyBuyer::Collect() {
    World& w = world();
    if (GameObject* o = w.Find("Click")) _click = o->GetComponent<Click>();
    if (GameObject* o = w.Find("UI Manager")) _ui = o->GetComponent<UIManager>();
    if (GameObject* o = w.Find("Button_VideoAd")) {
        _videoButton = o->GetComponent<Button>();
        _videoAdButton = o->GetComponent<VideoAdButton>();
    }
    if (!_ui) {
        Log::Warning("[GreedyBuyer] the main scene has no UI manager; buying nothing");
        return;
    }
    CollectUnder(_ui->_upgradeWindow, _chests);
    CollectUnder(_ui->_upgradeWindow, _skills);
    CollectUnder(_ui->_mapWindow, _maps);
    std::vector<ShopButton*> shop;
    CollectUnder(_ui->_shopWindow, shop);
    for (ShopButton* s : shop)
        if (s->_itemType == kInventoryItem) _inventory = s;
    CollectUnder(_ui->_missionWindow, _missions);
    CollectUnder(_ui->_guardianWindow, _guardians);
    if (GameObject* o = w.Find("GuardianManager")) _guardianManager = o->GetComponent<GuardianManager>();
    std::vector<RebirthButton*> rebirth;
    CollectUnder(_ui->_configWindow, rebirth);
    // Null means that no rebirth is ever offered to the shopper; TakeRebirth() uses the same mark
    // to give up.
    _rebirthButton = rebirth.empty() ? nullptr : rebirth[0];
    // The entries read their stored levels as the notification dots make them do at start.
    for (UpgradeChest* c : _chests) c->LoadData();
    for (SkillButton* s : _skills) s->LoadData();
    for (BackImageButton* m : _maps) m->LoadData();
    for (MissionButton* m : _missions) m->LoadData();
    for (GuardianButton* g : _guardians) g->LoadData();
    if (!_click || !_ui || _chests.empty())
        Log::Warning(
            "[GreedyBuyer] the main scene lacks its wallet, UI manager or upgrade entries; buying nothing");
}

// No kind leads to the mission window, which Shopping() opens by itself for claims. A new kind
// needs a case here, or it falls through to the upgrade window.
GreedyBuyer::Window GreedyBuyer::WindowOf(Kind kind) {
    switch (kind) {
        case Kind::Chest:
        case Kind::GoldSkill:
        case Kind::GemSkill:
            return Window::Upgrade;
        case Kind::GoldMap:
        case Kind::GemMap:
            return Window::Map;
        case Kind::Inventory:
            return Window::Shop;
        case Kind::GuardianUnlock:
        case Kind::GuardianTime:
            return Window::Guardian;
    }
    return Window::Upgrade;
}

// Finds the lowest price among all gold steps first and compares it with the purse last: if the
// cheapest is out of reach, so is every other. With chests at 500 and 800, a map at 300 and 200
// gold, the map is picked and the answer is false. The step is then already overwritten, so it may
// be read only after true.
bool GreedyBuyer::CheapestGoldStep(Step& out) {
    bool found = false;
    auto consider = [&](Kind kind, Component* entry, BigInteger price) {
        // The step is reused between calls, so the old price in it must not count; the flag makes
        // the first candidate replace it whatever it costs. On equal prices the earlier candidate
        // stays.
        if (!found || price < out.gold) {
            out.kind = kind;
            out.entry = entry;
            out.gold = std::move(price);
            found = true;
        }
    };
    for (UpgradeChest* c : _chests) {
        // A chest at the top level has nothing more to sell. At level 0 the step is the unlock,
        // with its own price.
        if (c->_level >= GameConstant::MAX_CHEST_LV) continue;
        consider(Kind::Chest, c,
                 c->_level == 0 ? BigInteger(static_cast<int64_t>(c->_unlockCost))
                                : c->Get_LevelUpCoin(c->_level));
    }
    SkillButton* goldSkill = nullptr;
    for (SkillButton* s : _skills)
        if (s->_skillID == 0) goldSkill = s;
    if (goldSkill) {
        consider(Kind::GoldSkill, goldSkill,
                 goldSkill->_level == 0 ? BigInteger(static_cast<int64_t>(goldSkill->_unlockCost))
                                        : goldSkill->GetCost());
    }
    // Backgrounds are for sale once the gold skill is unlocked.
    if (goldSkill && goldSkill->_level > 0) {
        for (BackImageButton* m : _maps) {
            // Leaves out maps already owned and those not priced in gold, which CheapestGemStep()
            // looks at.
            if (m->_level > 0 || m->_costType != 0) continue;
            m->IsActiveButton();  // parses the price
            consider(Kind::GoldMap, m, m->_costCoin);
        }
    }
    // A negative price counts as not for sale. Let in, it would undercut every real price and look
    // affordable with an empty purse.
    for (GuardianButton* g : _guardians)
        if (g->_IsUnlock != 1 && g->_costCoin >= BigInteger(0))
            consider(Kind::GuardianUnlock, g, g->_costCoin);
    return found && _click->_bigInt_Gold >= out.gold;
}

// Also 0 when there is no manager or it knows no guardian of that id, so such a guardian looks the
// same as one that is away.
int GreedyBuyer::GuardianTimeLeft(const GuardianButton& entry) {
    Guardian* guardian = _guardianManager ? _guardianManager->Get_Guardian(entry._Guardian_ID) : nullptr;
    return guardian ? guardian->_showTime : 0;
}

// Here the purse is checked for each candidate, so true means the step can be paid. With 50 gems
// and prices of 60, 45 and 40, the 60 is dropped and the 40 wins.
bool GreedyBuyer::CheapestGemStep(Step& out) {
    bool found = false;
    auto consider = [&](Kind kind, Component* entry, int gems) {
        if (gems > _click->_gem) return;
        if (!found || gems < out.gems) {
            out.kind = kind;
            out.entry = entry;
            out.gems = gems;
            found = true;
        }
    };
    // Set while the skills are walked and needed for the maps, so the skill loop must come first.
    bool goldSkillUnlocked = false;
    for (SkillButton* s : _skills) {
        if (s->_skillID == 0) {
            goldSkillUnlocked = s->_level > 0;
            continue;
        }
        // The price comes as a big number and is narrowed through a double, so it has to fit an
        // int.
        if (s->IsActiveButton()) consider(Kind::GemSkill, s, static_cast<int>(s->GetCost().ToDouble()));
    }
    if (goldSkillUnlocked)
        for (BackImageButton* m : _maps)
            if (m->_level == 0 && m->_costType == 1 && m->IsActiveButton())
                consider(Kind::GemMap, m, m->_costGem);
    if (_inventory && _click->IsActive_ExpandInven()) {
        const GameRecord& record = GameRecord::Instance();
        // At the highest inventory level there is no further step to price.
        if (record.Inven_Level() < record.Max_Inven_Level())
            consider(Kind::Inventory, _inventory, _inventory->Inven_GemCost());
    }
    for (GuardianButton* g : _guardians) {
        if (g->_IsUnlock != 1) continue;
        if (GuardianTimeLeft(*g) == 0)
            consider(Kind::GuardianTime, g, GuardianButton::GetCost_Gem(g->_Guardian_ID, 0));
    }
    return found;
}

bool GreedyBuyer::NextStep(Step& out) {
    if (!_click || !_ui) return false;
    // Gems are looked at only when no gold step can be paid. The step keeps a stale price in the
    // currency not chosen, so callers should go by its kind and entry alone.
    return CheapestGoldStep(out) || CheapestGemStep(out);
}

void GreedyBuyer::Open(Window window) {
    // Indexed by the value of Window, so the names must stand in the order of that enum.
    static const char* kMenuButtons[] = {"Button_Upgrade", "Button_Map", "Button_Shop", "Button_Mission",
                                         "Button_Guardian"};
    if (GameObject* o = world().Find(kMenuButtons[static_cast<int>(window)]))
        if (auto* button = o->GetComponent<Button>()) button->Click();
}

// Needs the UI manager. Both callers have it by then: NextStep() checks for it, and missions are
// gathered only through it.
void GreedyBuyer::Close(Window window) {
    switch (window) {
        case Window::Upgrade:
            _ui->OnButton_Upgrade_Close();
            break;
        case Window::Map:
            _ui->OnButton_Map_Close();
            break;
        case Window::Shop:
            _ui->OnButton_Shop_Close();
            break;
        case Window::Mission:
            _ui->OnButton_Mission_Close();
            break;
        case Window::Guardian:
            _ui->OnButton_Guardian_Close();
            break;
    }
}

bool GreedyBuyer::AnyMissionReady() const {
    for (MissionButton* m : _missions)
        if (m->IsActiveButton()) return true;
    return false;
}

// With the window open: each ready entry's claim button, pressed until its ladder waits for
// the counter again.
void GreedyBuyer::ClaimMissions() {
    // One reading serves the whole visit, since no time passes between the presses.
    const double now = world().clock().TimeSeconds();
    for (MissionButton* m : _missions) {
        Button* claim = m->_button_Normal;
        // One press can leave the next rung ready as well, so the button is pressed again, at most
        // MAX_LEVEL + 1 times for each entry.
        for (int n = 0; claim && n <= m->MAX_LEVEL && m->IsActiveButton() && claim->IsInteractable(); ++n) {
            const int before = m->_level;
            claim->Click();
            // An unchanged level means the press claimed nothing; pressing on would only repeat
            // that, and it must not be counted.
            if (m->_level == before) break;
            ++_claims;
            const int type = m->_missionType;
            if (type >= 0 && type < kMissionTypes && _firstClaimSeconds[static_cast<size_t>(type)] < 0)
                _firstClaimSeconds[static_cast<size_t>(type)] = now;
        }
    }
}

void GreedyBuyer::NoteChest(const UpgradeChest& chest, int levelBefore) {
    // A negative id turns into a huge unsigned number, so the one test below catches both ends of
    // the range.
    const size_t id = static_cast<size_t>(chest._chestId);
    if (id >= GameConstant::CHEST_COUNT) return;
    const double now = world().clock().TimeSeconds();
    if (levelBefore == 0 && chest._level > 0) _unlockSeconds[id] = now;
    // Notes each multiple of ten passed by the purchase. From 8 to 12 the loop runs once, for
    // level 10; from 8 to 20 twice; from 10 to 11 not at all.
    for (int tenth = levelBefore / 10 + 1; tenth <= chest._level / 10; ++tenth)
        _tenthLevelSeconds[id].push_back(now);
}

bool GreedyBuyer::Buy(const Step& step) {
    // Counted before the press; only the guardian case below can find its button unusable and take
    // the count back.
    ++_purchases;
    switch (step.kind) {
        case Kind::Chest: {
            // The casts in this switch rest on the kind alone, so the two search methods must pair
            // each kind with an entry of the matching class.
            auto* chest = static_cast<UpgradeChest*>(step.entry);
            // Read before the press, because NoteChest() needs both levels to see what was passed.
            const int before = chest->_level;
            chest->OnButton_Upgrade();
            NoteChest(*chest, before);
            break;
        }
        case Kind::GoldSkill:
            static_cast<SkillButton*>(step.entry)->OnClick_Upgrade();
            break;
        case Kind::GemSkill: {
            auto* skill = static_cast<SkillButton*>(step.entry);
            // The buttons of the gem skills are bound to these handlers (the blitz-tap one also
            // resizes the blitz gauge).
            if (skill->_skillID == 7)
                skill->OnClick_Upgrade_BlitzTap();
            else
                skill->OnClick_Upgrade_TapPotion();
            break;
        }
        case Kind::GoldMap:
        case Kind::GemMap:
            static_cast<BackImageButton*>(step.entry)->OnClick_Upgrade();
            break;
        case Kind::Inventory:
            static_cast<ShopButton*>(step.entry)->OnClick_ShopItem(kInventoryItem);
            break;
        case Kind::GuardianUnlock:
        case Kind::GuardianTime: {
            // The entry's own button, as the open window shows it.
            auto* guardian = static_cast<GuardianButton*>(step.entry);
            // An inactive or unresponsive button ends the visit through the false result, instead
            // of the same step being tried over and over.
            Button* button =
                step.kind == Kind::GuardianUnlock ? guardian->_button_Unlock : guardian->_button_Gem;
            if (!button || !button->gameObject().activeInHierarchy() || !button->IsInteractable()) {
                --_purchases;
                return false;
            }
            button->Click();
            break;
        }
    }
    return true;
}

// Waits until no window is open, since the run through the settings window starts from the bare
// field.
bool GreedyBuyer::RebirthOffered() {
    return _rebirthButton && _ui && _ui->IsNoWindow() && _rebirthButton->IsActiveButton();
}

// As a player: the settings window, its rebirth button, the box's yes; then the run plays.
Routine GreedyBuyer::TakeRebirth() {
    if (GameObject* o = world().Find("Button_Config"))
        if (auto* button = o->GetComponent<Button>()) button->Click();
    co_await WaitSeconds(kWindowSettleSeconds);
    if (auto* button = _rebirthButton->gameObject().GetComponent<Button>()) button->Click();
    co_await WaitSeconds(kWindowSettleSeconds);
    Transform* yes = _ui->_msgBox_Rebirth ? _ui->_msgBox_Rebirth->transform().Find("Button_Yes") : nullptr;
    // Looked up only after the box has had time to open. A button that exists but is not active in
    // the scene means the box is still closed.
    Button* yesButton = yes ? yes->gameObject().GetComponent<Button>() : nullptr;
    if (!yesButton || !yesButton->gameObject().activeInHierarchy()) {
        Log::Warning("[GreedyBuyer] the rebirth box did not open; no rebirth");
        _ui->OnButton_Config_Close();
        _rebirthButton = nullptr;  // do not try again
        co_return;
    }
    // Notes the moment of confirming, before the run plays, not the moment the field is back.
    _rebirthSeconds.push_back(world().clock().TimeSeconds());
    yesButton->Click();
    // Half a second longer than the run, so that the levels read next are those after the rebirth.
    co_await WaitSeconds(kRebirthRunSeconds);
    // The entries hold the levels of the run that ended.
    for (UpgradeChest* c : _chests) c->LoadData();
    for (SkillButton* s : _skills) s->LoadData();
}

bool GreedyBuyer::VideoReady() const {
    if (!_videoButton || !_videoAdButton || !_videoAdButton->_image) return false;
    // The colour must match exactly; any other shade counts as no video.
    return _videoButton->IsInteractable() && _videoAdButton->_image->color == _videoAdButton->_activeColor;
}

bool GreedyBuyer::BirdOfferShown() const {
    return _ui && _ui->_window_Reward_Gem && _ui->_window_Reward_Gem->activeSelf();
}

Routine GreedyBuyer::TakeBirdOffer() {
    co_await WaitSeconds(kWindowSettleSeconds);  // the window scales in
    // The window may have gone during the wait, for instance if something else answered the offer.
    if (!BirdOfferShown()) co_return;
    Transform* window = _ui->_window_Reward_Gem->transform().Find("Window");
    Button* video = nullptr;
    for (const char* path : {"Gem/Button_Reward_Ad_Gem", "Gold/Button_Reward_Ad_Gold"}) {
        Transform* t = window ? window->Find(path) : nullptr;
        Button* b = t ? t->gameObject().GetComponent<Button>() : nullptr;
        // The last match wins, so the gold button is taken if both respond.
        if (b && b->IsInteractable()) video = b;
    }
    // The video button responds only while a video is ready.
    if (video) {
        ++_videosWatched;
        video->Click();
        // The video runs for a few seconds; the reward box it pays through is closed after.
        for (int i = 0; i < kVideoWaitLooks && !(_ui->_msgBox_Present && _ui->_msgBox_Present->activeSelf());
             ++i)
            co_await WaitSeconds(kVideoLookSeconds);
        // If the looks ran out, there is no box to close, and the next round starts from whatever
        // is on screen.
        if (_ui->_msgBox_Present && _ui->_msgBox_Present->activeSelf()) _ui->OnButton_Jam_20_Close();
    } else {
        // The gem button is tried first, and only one reward is taken.
        for (Button* take : {_ui->_button_Reward_Gem, _ui->_button_Reward_Gold})
            if (take && take->IsInteractable()) {
                take->Click();
                break;
            }
    }
    // Gives the window time to go, so that the next round does not see the same offer again. It
    // also makes the coroutine wait when no button responded.
    co_await WaitSeconds(kWindowSettleSeconds);
}

int GreedyBuyer::rewardsPaid() const {
    return GameRecord::Instance().TotalRewardAdCount() - _rewardsAtStart;
}

Routine GreedyBuyer::Shopping() {
    co_await NextFrame();  // every entry of the scene has woken
    Collect();
    Step step;
    // Each branch waits at least once before the loop comes round. A branch without a wait could
    // spin here and hold up the whole game.
    while (true) {
        // Has to come before the rebirth check, which answers no while a window is open.
        if (BirdOfferShown()) {
            co_await TakeBirdOffer();
            continue;
        }
        if (RebirthOffered()) {
            co_await TakeRebirth();
            continue;
        }
        if (VideoReady()) {
            // A free video whenever the gem button offers one, as a player would take it.
            ++_videosWatched;
            _videoButton->Click();
            co_await WaitSeconds(kWindowSettleSeconds);
            // The reward box stands over the field until it is closed.
            if (_ui->_msgBox_Present && _ui->_msgBox_Present->activeSelf()) {
                _ui->OnButton_Jam_20_Close();
                co_await WaitSeconds(kWindowSettleSeconds);
            }
            continue;
        }
        // Claims come before purchases, so whatever they pay is in the purse when prices are
        // compared.
        if (AnyMissionReady()) {
            Open(Window::Mission);
            co_await WaitSeconds(kWindowSettleSeconds);
            ClaimMissions();
            Close(Window::Mission);
            co_await WaitSeconds(kWindowSettleSeconds);
            continue;
        }
        if (!NextStep(step)) {
            co_await WaitSeconds(_lookEverySeconds);
            continue;
        }
        // Kept aside, because the step is overwritten during the visit and may then belong to
        // another window.
        const Window window = WindowOf(step.kind);
        Open(window);
        co_await WaitSeconds(kWindowSettleSeconds);
        // The step is searched for again before each purchase, the first included, since gold and
        // prices may have changed while the window opened. If a chest level makes a map the
        // cheapest step, the visit ends and the next round opens the map window.
        for (int n = 0; n < kMaxStepsPerVisit && NextStep(step) && WindowOf(step.kind) == window; ++n)
            if (!Buy(step)) break;
        Close(window);
        co_await WaitSeconds(kWindowSettleSeconds);
    }
}

}  // namespace nc
