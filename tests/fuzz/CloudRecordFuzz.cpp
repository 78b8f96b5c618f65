// Feeds arbitrary bytes to the cloud record's parser and applier, as a record loaded from the
// cloud or imported from a file would arrive: over a store that already holds a game, so that
// the undo of a refused or failed load runs too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/CloudManager.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        // Nothing on the terminal: every broken piece says so, and printing it would be most of
        // the work.
        nc::Log::SetEnabled(false);
        nc::Log::SetTerminalOutput(false);
        return true;
    }();
    (void)quiet;
    nc::MemoryPrefStore store;
    store.SetString("Coin", "12345");
    store.SetInt("Gem", 50);
    store.SetInt("Chest_Level0", 3);
    store.SetFloat("Guardian_PosX2", 1.5f);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nc::CloudManager::ApplyRecord(store, text);
    return 0;
}
