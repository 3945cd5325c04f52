#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace zavtest {

// Cuts a file short while the program copies it: another thread watches the
// target's folder and truncates the source to `keep` bytes the moment the
// copy's temporary file appears there (a hidden name with ".zav-"). Give the
// source tens of megabytes, so that the copy is still running then.
class SourceCutter
{
public:
    SourceCutter(const QString& source, const QString& targetFolder, off_t keep = 1000)
        : source_(QFile::encodeName(source)), folder_(QFile::encodeName(targetFolder).toStdString()), keep_(keep)
    {
        thread_ = std::thread([this] { watch(); });
    }
    ~SourceCutter() { stop(); }
    SourceCutter(const SourceCutter&) = delete;
    SourceCutter& operator=(const SourceCutter&) = delete;

    // Ends the watch; true when the source was cut during a copy.
    bool stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return cut_;
    }

private:
    void watch()
    {
        namespace fs = std::filesystem;
        while (!stop_ && !cut_) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder_, ec)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with('.') && name.find(".zav-") != std::string::npos) {
                    cut_ = ::truncate(source_.constData(), keep_) == 0;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    QByteArray source_;
    std::string folder_;
    off_t keep_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

}  // namespace zavtest
