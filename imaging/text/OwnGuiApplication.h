#pragma once

#include <memory>
#include <string>

namespace tavolet {

// A QGuiApplication for a program that has none (the command line): Qt lays
// out text, the text inside an SVG picture too, only while one runs. It runs
// on the offscreen platform, so that no display is needed; a platform the
// user named in QT_QPA_PLATFORM is tried first. Qt's notes while it starts
// without a desktop (no runtime folder, and the like) are not shown.
class OwnGuiApplication {
public:
    OwnGuiApplication();
    ~OwnGuiApplication();
    OwnGuiApplication(const OwnGuiApplication&) = delete;
    OwnGuiApplication& operator=(const OwnGuiApplication&) = delete;

    // One, unless an application runs already (the window's).
    static std::unique_ptr<OwnGuiApplication> UnlessRunning();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The platform list Qt is started with: offscreen, behind the platforms
// `chosen` names (QT_QPA_PLATFORM's value; null or empty when none).
std::string OwnGuiPlatforms(const char* chosen);

}  // namespace tavolet
