/*
 * Decides at the start scene whether to offer an update or go on into the game. StartCheck
 * launches a routine that fetches the version text, and VersionCheck compares it with the running
 * version and switches the panel. With no address, or when the network gives no answer, the
 * routine loads the main scene without comparing.
 */
#include "flow/AppUpdateCheck.h"

#include <locale>
#include <memory>
#include <sstream>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"
#include "platform/World.h"

namespace nc {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// The whole text is checked by hand before the stream reads it, since a stream alone would take
// "1.5 2" as 1.5. " 1.52" is trimmed and gives 1.52, "1.0.3" fails at its second point and "."
// fails for want of a digit. On failure out is left untouched.
bool AppUpdateCheck::ReadVersionNumber(std::string_view text, double& out) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    if (begin == end) return false;
    const std::string_view core = text.substr(begin, end - begin);
    // Digits with at most one decimal point and at least one digit; an optional sign.
    size_t i = (core[0] == '+' || core[0] == '-') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < core.size(); ++i) {
        if (core[i] >= '0' && core[i] <= '9') {
            digit = true;
        } else if (core[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digit) return false;
    // The classic locale reads "." as the decimal point on every device.
    std::istringstream in{std::string(core)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail()) return false;
    out = value;
    return true;
}

void AppUpdateCheck::Start() {
    _curVersion = world().application().version;
}

void AppUpdateCheck::StartCheck() {
    // Covers a call that comes before Start has taken the version.
    if (_curVersion.empty()) _curVersion = world().application().version;
    StartCoroutine(CO_WebRequest(URL));
}

// The address is taken by value, so the routine keeps its own copy while it waits across frames.
Routine AppUpdateCheck::CO_WebRequest(std::string url) {
    if (url.empty()) {
        Log::Info("[AppUpdateCheck] CO_WebRequest() no version address is configured; no check");
        StartGame();
        co_return;
    }
    std::shared_ptr<WebRequest> request = WebRequest::Get(url);
    if (!request->isDone()) {
        // The condition holds its own share of the request, which keeps it alive for as long as it
        // is polled.
        auto done = [request] { return request->isDone(); };
        co_await WaitUntil(done);
    }
    // A failure with no answer at all is a network error; an answer with an error status
    // still has a body, which the length rule below turns away.
    if (request->failed() && request->responseCode() == 0) {
        Log::Info("Network Error !");
        StartGame();
        co_return;
    }
    _updateVersion = request->text();
    VersionCheck();
}

void AppUpdateCheck::VersionCheck() {
    Log::Info("<color=purple>Current Version = </color>" + _curVersion +
              "<color=purple> / Update Version = </color>" + Log::Prefix(_updateVersion, LOGGED_BODY_BYTES));
    Log::Info("_updateVersion.Length = " + std::to_string(_updateVersion.size()));

    double current = 0, latest = 0;
    const bool currentReads = ReadVersionNumber(_curVersion, current);
    if (!currentReads)
        Log::Warning("[AppUpdateCheck] VersionCheck() the running version \"" + _curVersion +
                     "\" is not a number; no update is offered");
    // A text over the limit is not parsed at all and leaves latest at 0. The limit counts white
    // space too, so a trailing line break uses up one of the six characters.
    if (_updateVersion.size() <= MAX_VERSION_TEXT_LENGTH && !ReadVersionNumber(_updateVersion, latest)) {
        Log::Warning("[AppUpdateCheck] VersionCheck() the fetched version \"" + _updateVersion +
                     "\" is not a number; counting no update");
        latest = 0;
    }

    if (!_panel_Update) return;
    // Running 1.52 against fetched 1.6 offers the update, since 1.52 < 1.6. Equal numbers do not,
    // and "1.10" counts as 1.1, which is below 1.9.
    if (currentReads && current < latest) {
        _panel_Update->SetActive(true);
    } else {
        _panel_Update->SetActive(false);
        StartGame();
    }
}

// The panel stays open and the game is not started here, so the player can still choose "No" after
// coming back from the store.
void AppUpdateCheck::OnButton_NewUpdate_Yes() {
    if (_storePageUrl.empty()) {
        Log::Warning("[AppUpdateCheck] OnButton_NewUpdate_Yes() no store page is configured");
        return;
    }
    world().application().OpenURL(_storePageUrl);
}

void AppUpdateCheck::OnButton_NewUpdate_No() {
    if (_panel_Update) _panel_Update->SetActive(false);
    StartGame();
}

void AppUpdateCheck::StartGame() {
    world().LoadScene(MAIN_SCENE);
}

}  // namespace nc
