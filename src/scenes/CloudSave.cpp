/*
 * Connects the cloud save and load boxes to the CloudManager. BuildCloudSave finds both boxes by
 * name, hands them to the UI manager and binds their buttons and dark background to the manager's
 * handlers, so the decisions stay there and this code only forwards presses. Each box is bound
 * independently, so one can work while the other is missing.
 */
#include "scenes/CloudSave.h"

#include <functional>
#include <string_view>

#include "flow/MessageBox_Cloud.h"
#include "flow/UIManager.h"
#include "online/CloudManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace nc {

namespace {

// A missing canvas, object or component all end in the same logged null, which the caller must
// test.
MessageBox_Cloud* FindBox(GameObject* canvas, std::string_view name) {
    Transform* t = canvas ? canvas->transform().Find(name) : nullptr;
    MessageBox_Cloud* box = t ? t->gameObject().GetComponent<MessageBox_Cloud>() : nullptr;
    if (!box) Log::Error("[CloudSave] no " + std::string(name) + "; that cloud flow has no box");
    return box;
}

// A box may lack a button; its action is then dropped.
void Bind(Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

// A press on the box's dark background.
void BindBackground(MessageBox_Cloud* box, std::function<void()> action) {
    Transform* dim = box->transform().Find("Dim");
    if (!dim) return;
    auto* button = dim->gameObject().AddComponent<Button>();
    button->pressedColor = button->normalColor;  // the dim stays as dark while pressed
    button->onClick.AddListener(std::move(action));
}

}  // namespace

void BuildCloudSave(World& world, UIManager* ui, GameObject* canvas) {
    CloudManager* cloud = CloudManager::Instance(world);
    MessageBox_Cloud* save = FindBox(canvas, "MsgBox_CloudSave");
    MessageBox_Cloud* load = FindBox(canvas, "MsgBox_CloudLoad");
    if (ui) {
        // Assigned even when null, so the UI manager's pointers always match what was found.
        ui->_msgBox_CloudSave = save;
        ui->_msgBox_CloudLoad = load;
    }
    // The closing buttons click the way every box's buttons do.
    auto click = [ui] {
        // Without a UI manager this does nothing, yet the cloud handler after it still runs.
        if (ui) ui->OnButton_CloudBox_Close();
    };
    if (save) {
        Bind(save->_Button_Yes, [cloud] { cloud->OnButton_Save_Yes(); });
        Bind(save->_Button_No, [cloud, click] {
            click();
            cloud->OnButton_Save_No();
        });
        Bind(save->_Button_Ok, [cloud, click] {
            click();
            cloud->OnButton_Save_Complete();
        });
        BindBackground(save, [cloud] { cloud->OnButton_Save_BlackScreen(); });
    }
    if (load) {
        Bind(load->_Button_Yes, [cloud] { cloud->OnButton_Load_Yes(); });
        Bind(load->_Button_No, [cloud, click] {
            click();
            cloud->OnButton_Load_No();
        });
        Bind(load->_Button_Ok, [cloud, click] {
            click();
            cloud->OnButton_Load_Complete();
        });
        BindBackground(load, [cloud] { cloud->OnButton_Load_BlackScreen(); });
    }
}

}  // namespace nc
