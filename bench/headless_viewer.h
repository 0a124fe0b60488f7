// The result viewer started for the benchmarks, headless: a private folder
// (its settings below it), an application, the document template the
// library announces and an MDI main window, not yet shown. The window and
// the folder go with the object.
#pragma once

#include "mpentry.h"

#include <afxwin.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace bench {

class HeadlessViewer {
public:
    HeadlessViewer(LPCTSTR appName, const char* folder)
        : dir_(std::filesystem::temp_directory_path() /
               (std::string(folder) + "_" + std::to_string(getpid()))),
          app_(appName) {
        std::filesystem::create_directories(dir_);
        setenv("QX_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
        setenv("QX_DISPLAY", "headless", 1);
        app_.InitApplication();
        if (!Announcement(&template_, 0)) {
            template_ = nullptr;
            return;
        }
        frame_ = new CMDIFrameWnd;
        frame_->Create(nullptr, u"bench");
        app_.m_pMainWnd = frame_;
    }
    ~HeadlessViewer() {
        if (frame_) frame_->DestroyWindow();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    HeadlessViewer(const HeadlessViewer&) = delete;
    HeadlessViewer& operator=(const HeadlessViewer&) = delete;

    // The result template; null when the library announced none.
    CDocTemplate* Template() const { return template_; }
    CWinApp& App() { return app_; }
    CMDIFrameWnd* Frame() const { return frame_; }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    CWinApp app_;
    CDocTemplate* template_ = nullptr;
    CMDIFrameWnd* frame_ = nullptr;
};

} // namespace bench
