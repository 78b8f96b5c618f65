// A reward pop-up (gold, gems, a magic key, an artifact) that rises and fades where the reward
// was won. Whoever shows it has already credited the reward.
#pragma once

#include <array>

#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Tween.h"

namespace nc {

class TextLabel;
class Image;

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
