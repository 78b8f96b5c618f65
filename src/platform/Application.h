// What the game knows of the application and the device: the device language, the version,
// the debug-build flag, the screen-sleep setting, opening a URL, the clipboard and quitting. The
// host fills it in and carries out the requests.
#pragma once

#include <functional>
#include <string>

namespace nc {

class Application {
public:
    std::string systemLanguage = "English";  // the platform's name for the device language
    std::string version = NC_VERSION;        // from CMakeLists.txt: one decimal number
    bool isDebugBuild = false;
    bool screenNeverSleeps = false;
    int targetFrameRate = 60;

    // Asks the host to quit at the end of the frame (the quit event fires first).
    void Quit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }
    void ClearQuitRequest() { _quitRequested = false; }

    // Opens an address with the desktop's opener; the headless host only records it.
    std::function<void(const std::string&)> urlOpener;
    void OpenURL(const std::string& url) {
        lastOpenedUrl = url;
        if (urlOpener) urlOpener(url);
    }
    std::string lastOpenedUrl;

    // The system clipboard's text. A host without one (headless) keeps a clipboard of its own in
    // this object, so copy and paste still meet.
    std::function<std::string()> clipboardReader;
    std::function<bool(const std::string&)> clipboardWriter;  // false: the clipboard refused it
    std::string GetClipboardText() const { return clipboardReader ? clipboardReader() : _clipboard; }
    bool SetClipboardText(const std::string& text) {
        if (clipboardWriter) return clipboardWriter(text);
        _clipboard = text;
        return true;
    }

private:
    bool _quitRequested = false;
    std::string _clipboard;
};

}  // namespace nc
