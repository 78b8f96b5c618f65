// A reward pop-up (gold, gems, a magic key, an artifact) that rises and fades where the reward
// was won. Whoever shows it has already credited the reward.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PooledRef.h"
#include "platform/Tween.h"

namespace nc {

class TextLabel;
class Image;
class World;

class BoxOpenItem : public ComponentOf<BoxOpenItem> {
public:
    // Scene values; any may be empty. Found by child name when not set: "Text_01", "Text_02",
    // "Text_03", "Text_RebirthGold", "Image", "Image_Lucky".
    TextLabel* text1 = nullptr;
    TextLabel* text2 = nullptr;
    TextLabel* text3 = nullptr;
    TextLabel* text_RebirthGold = nullptr;
    Image* image = nullptr;
    Image* image_Lucky = nullptr;

    void Set_Gold_Text(const BigInteger& Gold);
    void Set_RebirthGold_Text(const BigInteger& rebirthGold);
    void Set_Lucky(int ItemCount);
    void FadeOut(float fadeTime);

    // What every dropper shows the same way. The main text in the language's font; the gem
    // count as "+n" and the gem unit; an artifact's bonus line, its gold per tap percent or
    // else its gold per second percent, or `noBonus` (in the label's own font) when it has
    // neither.
    void SetMainText(std::string_view text);
    // The main text: the text under a localization key, in the language's font.
    void SetMainTextOf(std::string_view key);
    void SetGemText(int count);
    void SetCountText(int count);
    void SetBonusText(int perTapPercent, int perSecPercent, std::string_view noBonus);

    // A pop-up from its pool at `at`, with no rotation, drawn over its siblings, and with no
    // tween of an earlier loan still moving it. Null without a pool hub or such a pool.
    static GameObject* Take(World& world, std::string_view poolName, Vector3 at);
    // The pop-up's life once it is filled: it rises 0.6 over 2 s, starts to fade fadeAtSeconds
    // after the start, taking fadeSeconds, and goes back to its pool returnAfterSeconds after
    // the fade begins. A pop-up taken back meanwhile (the field was cleared) is left alone.
    static Routine RiseAndFade(PooledRef<GameObject> popup, float fadeAtSeconds, float fadeSeconds,
                               float returnAfterSeconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Puts the label's height in proportion to the default of 32 (the longer words of some
    // languages need a taller line).
    void ScaleLabelHeights(float height);
    void KillFades();

    // The last FadeOut's tweens: the labels sit on child objects, which a kill of the pop-up's
    // own tweens does not reach.
    std::array<TweenHandle, 6> _fades{};
};

}  // namespace nc
