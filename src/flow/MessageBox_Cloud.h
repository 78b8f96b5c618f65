// The box of the cloud save and load: a question, a connecting line, a completion line and a
// confirmation with the save date, each state showing only its own parts. The cloud save
// drives it.
#pragma once

#include "platform/Component.h"

namespace nc {

class Button;
class GameObject;
class TextLabel;

class MessageBox_Cloud : public ComponentOf<MessageBox_Cloud> {
public:
    GameObject* _Desc_01 = nullptr;  // the question (save? / load?)
    GameObject* _Desc_02 = nullptr;  // connecting
    GameObject* _Desc_03 = nullptr;  // complete
    TextLabel* _Save_Date = nullptr;
    Button* _Button_Yes = nullptr;
    Button* _Button_No = nullptr;
    Button* _Button_Ok = nullptr;
    int _state = 0;  // 0 question, 1 connecting, 2 complete, 3 confirm

    void Show_MsgBox();
    void Show_Connect();
    void Show_Complete();
    void Show_Confirm();
    void Close_MsgBox();
    // Hides all seven parts.
    void Reset();

    // A box that becomes shown starts with every part hidden.
    void OnEnable() override;

private:
    void ShowBox();
};

}  // namespace nc
