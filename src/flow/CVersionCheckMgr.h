// Reads the game's store page and compares the version it shows with the running version (as
// text). Runs when it is created; in test mode it skips the check. It lives across scene loads
// so that an answer that arrives after the start scene has gone is still heard; a second copy
// removes itself.
//
// The page is scanned for "softwareVersion": in the 30 characters from there, the text after the
// first ">" (as long as the running version plus one character, trimmed) is the store's version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace nc {

class CVersionCheckMgr : public ComponentOf<CVersionCheckMgr> {
public:
    static constexpr std::string_view VERSION_MARK = "softwareVersion";
    static constexpr size_t VERSION_WINDOW = 30;
    // How much of a store page a log line quotes: pages run to megabytes.
    static constexpr size_t LOGGED_BODY_BYTES = 64;

    static inline CVersionCheckMgr* instance = nullptr;
    // Scene values: where the update pop-up goes and what it is made from.
    GameObject* _transformPopup = nullptr;
    GameObject* _popupVersionCheckerTemplate = nullptr;
    // Configuration: the game's store page. Empty: no request is made.
    std::string url;
    bool isSamePlayStoreVersion = false;
    bool isTestMode = false;  // scene value

    // The component of the running scene, looked up the first time; null (with a warning)
    // when there is none.
    static CVersionCheckMgr* GetInstance();
    void Call_PlayStoreVersionCheck();

    // The store's version text as taken from the page, before trimming; nullopt when the page
    // has no "softwareVersion" or no ">" within the 30 characters from it.
    static std::optional<std::string> ReadStoreVersion(std::string_view page, size_t runningVersionLength);
    static std::string Trim(std::string_view text);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine VersionCheck();
    Routine PlayStoreVersionCheck();
    // Both checks: fetch, read, compare; the pop-up only for the second.
    Routine Check(bool showPopup);
    bool _duplicate = false;
};

}  // namespace nc
