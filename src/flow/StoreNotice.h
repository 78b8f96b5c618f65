// Tells the player about problems with the saved game, in their language: each problem the
// store notes (Prefs::Store().Problems()) is shown once in an alert dialogue, one at a time.
// A damaged store that was moved aside is offered its newest backup (yes / no); a restored
// store reloads the whole game from it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"

namespace nc {

class StoreNotice : public ComponentOf<StoreNotice> {
public:
    // The text key of the message for a problem.
    static const char* TextKey(StoreProblem::Kind kind);

    void Update(float deltaSeconds) override;

    // As the player asks to quit: a run whose progress cannot be saved says so again.
    void RemindAtQuit();

    // Yes in the offer of a backup: restores it and reloads the game.
    void RestoreBackup();

private:
    void Show(const StoreProblem& problem);
    std::string Text(std::string_view key) const;

    // Problems of the store already shown; kept class-wide, since the main scene is built again
    // (a language change) and a problem must not be shown again with it.
    static inline const IPrefStore* s_store = nullptr;
    static inline size_t s_shown = 0;
    ObjectHandle _dialogue;  // the dialogue up now, if any
};

}  // namespace nc
