// The update check of the start scene: fetches the latest version number from a configured
// address and, when it is higher than the running version, shows the update panel, whose
// buttons open the store page or go on into the game.
//
// Versions are decimal numbers ("1.52") compared as numbers. The fetch never blocks: the
// request runs on the platform's worker and the routine waits for it frame by frame.
#pragma once

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace nc {

class AppUpdateCheck : public ComponentOf<AppUpdateCheck> {
public:
    static constexpr const char* MAIN_SCENE = "main";
    // A longer answer (an error page, say) counts as no update.
    static constexpr size_t MAX_VERSION_TEXT_LENGTH = 6;
    // How much of a fetched answer a log line quotes: a wrong page may be megabytes.
    static constexpr size_t LOGGED_BODY_BYTES = 64;

    // Configuration: the plain-text resource holding the latest version number. Empty: no
    // request is made.
    std::string URL;
    // Set by code.
    std::string _curVersion;     // the running version, taken at start
    std::string _updateVersion;  // the text fetched from URL
    // Scene value.
    GameObject* _panel_Update = nullptr;
    // Configuration: the game's store page, opened by the panel's "Yes".
    std::string _storePageUrl;

    void StartCheck();
    void VersionCheck();
    void OnButton_NewUpdate_Yes();
    void OnButton_NewUpdate_No();
    void StartGame();

    // A version text read as a number with "." as the decimal point whatever the device's
    // language; white space around it is allowed. False for anything else ("1.5a", "0.1.0").
    static bool ReadVersionNumber(std::string_view text, double& out);

    void Start() override;

private:
    Routine CO_WebRequest(std::string url);
};

}  // namespace nc
