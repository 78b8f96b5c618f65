/*
 * Compares the running version with the one shown on the store page and records a match in
 * isSamePlayStoreVersion. The check runs silently at start and, through
 * Call_PlayStoreVersionCheck, again on request with a popup when the versions differ. Both go
 * through Check, which gives up with a log line when the address, the answer or the version text
 * is missing.
 */
#include "flow/CVersionCheckMgr.h"

#include <memory>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"
#include "platform/World.h"

namespace nc {

// The search runs only while no manager is registered, and its result is kept. It can still return
// null, so callers have to test for it.
CVersionCheckMgr* CVersionCheckMgr::GetInstance() {
    if (!instance)
        if (World* w = World::Current()) instance = w->FindObjectOfType<CVersionCheckMgr>();
    if (!instance)
        Log::Warning(
            "There needs to be one active CVersionCheckMgr script on a VersionCheckManager in your scene.");
    return instance;
}

void CVersionCheckMgr::Awake() {
    // Read before KeepSingleInstance is called, while instance still tells whether another manager
    // came first; Start uses the answer to keep a duplicate from checking.
    _duplicate = instance && instance != this;
    if (!KeepSingleInstance(instance, *this)) return;
}

void CVersionCheckMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CVersionCheckMgr::Start() {
    if (_duplicate) return;
    if (isTestMode) {
        isSamePlayStoreVersion = true;
        return;
    }
    StartCoroutine(VersionCheck());
}

void CVersionCheckMgr::Call_PlayStoreVersionCheck() {
    StartCoroutine(PlayStoreVersionCheck());
}

std::string CVersionCheckMgr::Trim(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// Takes the text after the first ">" that follows the mark within the window. For a running "1.52"
// it takes 4 + 1 characters, so "> 1.52 <" yields " 1.52", which Check trims before comparing. A
// ">" at the very end of the window yields an empty string, not an error.
std::optional<std::string> CVersionCheckMgr::ReadStoreVersion(std::string_view page,
                                                              size_t runningVersionLength) {
    const size_t mark = page.find(VERSION_MARK);
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view window = page.substr(mark, VERSION_WINDOW);
    const size_t close = window.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    // One character more than the version covers the space that pages put after the ">".
    return std::string(window.substr(close + 1, runningVersionLength + 1));
}

Routine CVersionCheckMgr::VersionCheck() {
    co_await Check(false);
}

Routine CVersionCheckMgr::PlayStoreVersionCheck() {
    co_await Check(true);
}

Routine CVersionCheckMgr::Check(bool showPopup) {
    if (url.empty()) {
        Log::Info("[CVersionCheckMgr] no store page is configured; no version check");
        co_return;
    }
    std::shared_ptr<WebRequest> request = WebRequest::Get(url);
    if (!request->isDone()) {
        auto done = [request] { return request->isDone(); };
        co_await WaitUntil(done);
    }
    if (request->failed()) {
        Log::Warning(request->error());
        co_return;
    }
    const std::string& running = world().application().version;
    const std::optional<std::string> shown = ReadStoreVersion(request->text(), running.size());
    if (!shown) {
        Log::Warning("[CVersionCheckMgr] the store page shows no version after \"softwareVersion\": " +
                     Log::Prefix(request->text(), LOGGED_BODY_BYTES));
        co_return;
    }
    if (Trim(*shown) == running) {
        Log::Warning("true : " + *shown + " : " + running);
        // The flag is only ever raised in these methods: a failed check or a differing version
        // leaves it as it was.
        isSamePlayStoreVersion = true;
        co_return;
    }
    Log::Warning("false : " + *shown + " : " + running);
    // The silent check at start stops at the log line; the popup needs both a requested check and
    // a template.
    if (showPopup && _popupVersionCheckerTemplate)
        world().Instantiate(*_popupVersionCheckerTemplate, _transformPopup);
}

}  // namespace nc
