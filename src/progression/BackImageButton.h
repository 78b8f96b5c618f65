// A map background entry of the map window. Bought once, for gold or gems, a background adds its
// percent to the idle income for good, whether or not it is shown; a bought background is
// selected for free, which changes the field's picture and the music. Buying needs the gold
// skill unlocked.
#pragma once

#include <string>

#include "economy/IdleIncomeSource.h"
#include "platform/BigInteger.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace nc {

class Button;
class GameObject;
class Click;
class MapSelection;
class ShopScreen;
class Image;
class TextLabel;

class BackImageButton : public ComponentOf<BackImageButton, IncomeMap> {
public:
    static constexpr float kRefreshSeconds = 0.1f;
    static constexpr int kCostGold = 0;
    static constexpr int kCostGem = 1;

    // Scene values.
    Click* _click = nullptr;
    TextLabel* _text_itemDesc = nullptr;   // the income bonus
    TextLabel* _text_itemPrice = nullptr;  // the price; empty once bought
    Button* _button_Click = nullptr;       // buy or select; its child "Text" is the caption
    Image* _button_Image = nullptr;
    Image* _gem_Image = nullptr;  // beside a gem price; hidden once bought
    int _mapID = 0;
    int _level = 0;  // 0 not bought, 1 bought; the first entry's scene value seeds "Map_Level0"
    std::string _costCoin_String = "0";
    int _costGem = 0;
    int _costType = kCostGold;
    int _goldPerSec = 0;  // percent added to the idle income once bought
    // Optional: lights the whole entry while its background is the selected one. The selected
    // entry's button, which cannot be pressed, then keeps its full colour instead of the faded
    // look of a button that cannot be afforded.
    GameObject* _selectedMark = nullptr;

    // Set by code.
    int _nextGoldPerSec = 0;
    MapSelection* _gameManager = nullptr;
    ShopScreen* _uiManager = nullptr;
    BigInteger _costCoin;
    TextLabel* _text_Button = nullptr;
    Image* _image_Button = nullptr;
    Color _color_Button = Color::White();
    Color _color_Button_Green{0, 0.8f, 0, 1};

    void LoadData() override;
    int OwnedPercent() const override { return _level > 0 ? _goldPerSec : 0; }
    void SaveData();
    bool IsActiveButton();
    void OnClick_Upgrade();
    void Update_UI();

    void OnEnable() override;
    void OnDisable() override;

private:
    // What the texts show now (the refresh rebuilds them only when one of these changed).
    bool _textsShown = false;
    int _shownLevel = 0, _shownGoldPerSec = 0, _shownCostType = 0;
    bool _shownSelected = false;
    // The scene objects the entry talks to, found by name when missing.
    void FindManagers();
    bool _haveButtonColor = false;
    Color _disabledColor = Color::White();  // the button's own disabled tint
};

}  // namespace nc
