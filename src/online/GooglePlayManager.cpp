#include "online/GooglePlayManager.h"

#include "flow/MessageBox.h"
#include "platform/GameObject.h"

namespace nc {

GooglePlayManager* GooglePlayManager::instance = nullptr;

void GooglePlayManager::Show_GoogleLogin() {
    if (_msgBox_Google_Login) _msgBox_Google_Login->gameObject().SetActive(true);
}

void GooglePlayManager::Close_GoogleLogin() {
    if (_msgBox_Google_Login) _msgBox_Google_Login->gameObject().SetActive(false);
}

void GooglePlayManager::Awake() {
    if (!instance) instance = this;
}

void GooglePlayManager::Start() {}

void GooglePlayManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace nc
