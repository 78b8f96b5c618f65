// The cloud save in the main scene: the "CloudManager" object, and the save and load boxes'
// buttons bound to it (their background closes them as the manager allows).
#pragma once

namespace nc {

class GameObject;
class UIManager;
class World;

// Needs the boxes "MsgBox_CloudSave" and "MsgBox_CloudLoad" under canvas (built with the
// screen services); a missing box is logged and its flow has no box.
void BuildCloudSave(World& world, UIManager* ui, GameObject* canvas);

}  // namespace nc
