#pragma once

#include <functional>
#include <string>

namespace cr {

// What the game asks of the application around it.
class Application {
public:
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens an address in the browser or the store; the back end decides how.
    void OpenURL(const std::string& url) {
        lastOpenedUrl_ = url;
        if (urlOpener) urlOpener(url);
    }
    const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }
    std::function<void(const std::string&)> urlOpener;

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The device's language as an ISO 639-1 code ("ru", "en", ...), from the environment.
    const std::string& systemLanguage() const { return systemLanguage_; }
    void SetSystemLanguage(std::string code) { systemLanguage_ = std::move(code); }
    static std::string DetectSystemLanguage();

private:
    bool quitRequested_ = false;
    std::string lastOpenedUrl_;
    int targetFrameRate_ = 60;
    std::string systemLanguage_ = DetectSystemLanguage();
};

}  // namespace cr
