/*
 * Switches the box between its states. Each state's method first has ShowBox clear all parts and
 * activate the box, then turns on its own parts and records its number in _state. Parts that are
 * null are skipped.
 */
#include "flow/MessageBox_Cloud.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace nc {

namespace {
void Show(GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}
template <class T>
void Show(T* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}
}  // namespace

void MessageBox_Cloud::Reset() {
    Show(_Desc_01, false);
    Show(_Desc_02, false);
    Show(_Desc_03, false);
    Show(_Save_Date, false);
    Show(_Button_Yes, false);
    Show(_Button_No, false);
    Show(_Button_Ok, false);
}

void MessageBox_Cloud::OnEnable() {
    Reset();
}

void MessageBox_Cloud::ShowBox() {
    // A box that is already up still shows the parts of its last state.
    Reset();
    gameObject().SetActive(true);  // a box that was hidden clears its parts as it shows
}

void MessageBox_Cloud::Show_MsgBox() {
    ShowBox();
    // Parts are turned on only after ShowBox, since OnEnable would hide them again.
    Show(_Desc_01, true);
    Show(_Button_Yes, true);
    Show(_Button_No, true);
    _state = 0;
}

void MessageBox_Cloud::Show_Connect() {
    ShowBox();
    Show(_Desc_02, true);
    _state = 1;
}

void MessageBox_Cloud::Show_Complete() {
    ShowBox();
    Show(_Desc_03, true);
    Show(_Button_Ok, true);
    _state = 2;
}

void MessageBox_Cloud::Show_Confirm() {
    ShowBox();
    Show(_Desc_01, true);
    Show(_Save_Date, true);
    Show(_Button_Yes, true);
    Show(_Button_No, true);
    _state = 3;
}

void MessageBox_Cloud::Close_MsgBox() {
    gameObject().SetActive(false);
    // This is also the question's number, so _state alone does not tell a closed box from an
    // asking one.
    _state = 0;
}

}  // namespace nc
