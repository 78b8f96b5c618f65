/*
 * Fills and retires the pop-ups that show a reward. Take lends a copy out of its pool, the setters
 * write its labels, and RiseAndFade lifts it, waits, starts FadeOut and books its return. OnEnable
 * undoes what the last loan left behind, faded colours and optional parts still showing, so the
 * setters must run after the copy is enabled. Any label or picture may be missing, and the code
 * that touches one tests it first.
 */
#include "field/BoxOpenItem.h"

#include <string>
#include <string_view>

#include "core/ComposeText.h"
#include "core/CurrencyConverter.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/UIRect.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/LocalizationManager.h"
#include "services/ObjectPoolHub.h"

namespace nc {

namespace {

// The label heights are given against a line of this height.
constexpr float kDefaultLabelHeight = 32.0f;
constexpr float kLatinLabelHeight = 38.0f;     // German, French, Italian, Portuguese, Spanish
constexpr float kCyrillicLabelHeight = 42.0f;  // Russian, Vietnamese

constexpr Color kText1Color{1, 1, 1, 1};
constexpr Color kText2Color{0, 1, 1, 1};
constexpr Color kText3Color{0, 1, 0, 1};
constexpr Color kRebirthGoldColor{1, 0.972549f, 0, 1};

template <class T>
void FindChild(T*& field, const GameObject& owner, std::string_view name) {
    // A pointer is kept only if it leads into this object. One that leads elsewhere would make
    // this pop-up write to another's widget, so it is looked up again by child name.
    if (field && IsOwnedBy(field, owner)) return;
    // Cleared before the search, so that a missing child leaves null, which the setters test for,
    // and not the foreign pointer.
    field = nullptr;
    if (Transform* child = owner.transform().Find(name)) field = child->gameObject().GetComponent<T>();
}

void UseLanguageFont(TextLabel& label) {
    if (LocalizationManager* loc = LocalizationManager::instance) label.fontId = loc->GetFont();
}

void SetShown(Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

// The pop-ups are pooled: their labels' buffers are kept, and every text is rebuilt in place.
void AppendLocalized(std::string& out, std::string_view key) {
    if (LocalizationManager* loc = LocalizationManager::instance) loc->AppendLocalizedValue(out, key);
}

constexpr size_t kLabelReserve = 128;
// The rise runs its full two seconds whatever fade and return times the caller picks, so it can
// outlast the loan.
constexpr float kRiseUnits = 0.6f;
constexpr float kRiseSeconds = 2.0f;

void ShowPlusAmount(TextLabel& label, const BigInteger& amount) {
    label.text.assign("+");
    CurrencyConverter::Instance().AppendCurrencyString_UI_B(label.text, amount.ToString());
}

}  // namespace

// The fields must be found before the heights are scaled, because ScaleLabelHeights walks them.
// The language is read only here, so a copy keeps the line height of the language it woke up in.
void BoxOpenItem::Awake() {
    const GameObject& self = gameObject();
    FindChild(text1, self, "Text_01");
    FindChild(text2, self, "Text_02");
    FindChild(text3, self, "Text_03");
    FindChild(text_RebirthGold, self, "Text_RebirthGold");
    FindChild(image, self, "Image");
    FindChild(image_Lucky, self, "Image_Lucky");
    // Room for the usual amounts, names and bonus lines of every language, so that a pop-up lent
    // out again does not grow its labels in the middle of play.
    for (TextLabel* label : {text1, text2, text_RebirthGold})
        if (label) label->text.reserve(kLabelReserve);

    const std::string language = Prefs::GetString(PrefKeys::System_Language);
    if (language == "German" || language == "French" || language == "Italian" || language == "Portuguese" ||
        language == "Spanish")
        ScaleLabelHeights(kLatinLabelHeight);
    else if (language == "Russian" || language == "Vietnamese")
        ScaleLabelHeights(kCyrillicLabelHeight);
}

void BoxOpenItem::ScaleLabelHeights(float height) {
    // The factor multiplies what the label already has, so a second call on the same copy would
    // compound. A height of 38 gives 38 / 32 = 1.1875, which turns a font size of 20 into 23.75;
    // 42 gives 1.3125.
    const float factor = height / kDefaultLabelHeight;
    for (TextLabel* label : {text1, text2, text3, text_RebirthGold}) {
        if (!label) continue;
        label->fontSize *= factor;
        if (auto* rect = label->gameObject().GetComponent<UIRect>()) rect->size.y *= factor;
    }
}

void BoxOpenItem::OnEnable() {
    // The old fades must be dead before the colours are set, or a running one would pull the alpha
    // down again. The colours below all carry full alpha, which undoes a finished fade.
    KillFades();
    if (text1) text1->color = kText1Color;
    if (text2) text2->color = kText2Color;
    if (text3) {
        SetShown(text3, true);
        text3->color = kText3Color;
    }
    if (text_RebirthGold) {
        text_RebirthGold->color = kRebirthGoldColor;
        // Hidden until Set_RebirthGold_Text brings an amount other than zero; the lucky picture
        // below likewise waits for Set_Lucky.
        SetShown(text_RebirthGold, false);
    }
    if (image) image->color = Color::White();
    if (image_Lucky) {
        image_Lucky->color = Color::White();
        SetShown(image_Lucky, false);
    }
}

void BoxOpenItem::OnDisable() {
    KillFades();
}

void BoxOpenItem::KillFades() {
    // Goes over all six slots, including those never filled or already killed, so Kill has to
    // tolerate such handles.
    for (TweenHandle& fade : _fades) fade.Kill();
}

void BoxOpenItem::Set_Gold_Text(const BigInteger& Gold) {
    if (!text1) return;
    SetShown(text1, true);
    ShowPlusAmount(*text1, Gold);
    UseLanguageFont(*text1);
}

void BoxOpenItem::Set_RebirthGold_Text(const BigInteger& rebirthGold) {
    if (!text_RebirthGold) return;
    // Zero hides the line instead of showing "+0", also when an earlier call on the same loan had
    // shown it.
    if (rebirthGold.IsZero()) {
        SetShown(text_RebirthGold, false);
        return;
    }
    SetShown(text_RebirthGold, true);
    ShowPlusAmount(*text_RebirthGold, rebirthGold);
    UseLanguageFont(*text_RebirthGold);
}

void BoxOpenItem::Set_Lucky(int ItemCount) {
    SetShown(image_Lucky, true);
    if (!text3) return;
    SetShown(text3, true);
    text3->text = std::to_string(ItemCount);
    UseLanguageFont(*text3);
}

void BoxOpenItem::FadeOut(float fadeTime) {
    // The slots are about to be overwritten, and a fade whose handle is lost could no longer be
    // stopped by KillFades.
    KillFades();
    size_t i = 0;
    // Missing widgets take no slot. Four labels and two pictures fill at most the six places of
    // _fades, so fading another widget needs a larger array.
    for (TextLabel* label : {text1, text2, text3, text_RebirthGold})
        if (label) _fades[i++] = Tween::FadeTo(*label, 0.0f, fadeTime);
    for (Image* picture : {image, image_Lucky})
        if (picture) _fades[i++] = Tween::FadeTo(*picture, 0.0f, fadeTime);
}

void BoxOpenItem::SetMainText(std::string_view text) {
    if (!text1) return;
    text1->text.assign(text);
    UseLanguageFont(*text1);
}

void BoxOpenItem::SetMainTextOf(std::string_view key) {
    if (!text1) return;
    // Without a manager the label gets the fixed missing-text marker, so it does not keep the
    // words of an earlier loan.
    if (LocalizationManager* loc = LocalizationManager::instance) {
        text1->text.clear();
        loc->AppendLocalizedValue(text1->text, key);
    } else {
        text1->text = LocalizationManager::MISSING_TEXT;
    }
    UseLanguageFont(*text1);
}

void BoxOpenItem::SetGemText(int count) {
    if (!text1) return;
    ComposeText(text1->text, "+", count);
    AppendLocalized(text1->text, "UNIT_GEM");
    UseLanguageFont(*text1);
}

void BoxOpenItem::SetCountText(int count) {
    if (!text3) return;
    text3->text = std::to_string(count);
    UseLanguageFont(*text3);
}

void BoxOpenItem::SetBonusText(int perTapPercent, int perSecPercent, std::string_view noBonus) {
    if (!text2) return;
    // A percentage below 1 counts as no bonus. With 5 and 3 the line names the per-tap bonus and
    // ends in " +5%"; with 0 and 3 it names the per-second one and ends in " +3%".
    if (perTapPercent < 1 && perSecPercent < 1) {
        text2->text = noBonus;
        return;
    }
    const bool perTap = perTapPercent >= 1;
    text2->text.clear();
    AppendLocalized(text2->text, perTap ? "PER_TAP" : "PER_SEC");
    AppendText(text2->text, " +", perTap ? perTapPercent : perSecPercent, "%");
    UseLanguageFont(*text2);
}

GameObject* BoxOpenItem::Take(World& world, std::string_view poolName, Vector3 at) {
    ObjectPoolHub* hub = ObjectPoolHub::instance;
    GameObject* popup = hub ? hub->GetObjectFromPool(poolName, at, Quaternion::Identity()) : nullptr;
    if (!popup) return nullptr;
    // A copy can come back to its pool and be lent again while its two-second rise still runs;
    // that tween would carry the new pop-up away from `at`.
    world.tweens().KillAll(popup->handle());
    popup->transform().SetAsLastSibling();
    return popup;
}

Routine BoxOpenItem::RiseAndFade(PooledRef<GameObject> popup, float fadeAtSeconds, float fadeSeconds,
                                 float returnAfterSeconds) {
    if (GameObject* p = popup.Get())
        // Pop-ups live under the canvas: a world-space delta keeps the rise the same at any scale.
        Tween::MoveTo(*p, {0, kRiseUnits, 0}, kRiseSeconds).SetRelative();
    co_await WaitSeconds(fadeAtSeconds);
    // Taken back meanwhile, perhaps lent out again: no longer ours to fade.
    GameObject* p = popup.Get();
    if (!p) co_return;
    if (auto* box = p->GetComponent<BoxOpenItem>()) box->FadeOut(fadeSeconds);
    // Counted from the start of the fade: with fadeAtSeconds 1 and returnAfterSeconds 0.5 the
    // pop-up goes back 1.5 s after the start.
    if (ObjectPoolHub* hub = ObjectPoolHub::instance) hub->ReturnObjectToPool_Delayed(p, returnAfterSeconds);
}

}  // namespace nc
