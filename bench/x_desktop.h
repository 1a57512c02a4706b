#pragma once

#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A desktop for the installed dialer: an X server (Xvfb) with no window manager and a sound
// server (PulseAudio with a null sink and its monitor), each a process of the benchmark's,
// ended by its id. Windows mapped on the X server are recorded with the moment the benchmark
// heard of them; a person's clicks and keys are sent through the XTest extension.
class XDesktop {
  public:
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Starts both servers; false, with the reason in Problem(), when one cannot start.
    bool Start();
    QString Problem() const { return problem_; }
    QString Display() const { return display_; }          // ":<n>"
    QString SoundServer() const { return soundServer_; }  // "unix:<socket>"

    struct MappedWindow {
        unsigned long id = 0;
        QPoint position;
        QSize size;
        qint64 micros = 0;  // when the MapNotify reached the benchmark, real-time clock
    };
    // Every top-level window mapped since the last call to ForgetWindows().
    std::vector<MappedWindow> MappedWindows() const;
    void ForgetWindows();
    // Once a window of `size` other than the first one mapped is mapped, it is clicked at
    // `at` (in its own coordinates) at once, as by a person who waited for it.
    void ClickWhenMapped(QSize size, QPoint at);

    // Presses and releases the first button at `at` of the screen; returns when sent.
    void Click(QPoint at);
    // Types `text` (digits and letters) at the pointer's window.
    void Type(const QString& text);
    // Gives the keyboard to another program's window (the benchmark's own, in the screen's
    // corner), as a person who turns to other work, and moves the pointer onto it.
    void FocusElsewhere();
    // The keyboard follows the pointer again, as a window manager gives it to the window clicked.
    void FocusFollowsPointer();

  private:
    void WatchWindows();
    bool StartXServer();
    bool StartSoundServer();

    QTemporaryDir work_;
    QProcess xServer_;
    QProcess soundProcess_;
    QString display_;
    QString soundServer_;
    QString problem_;
    void* input_ = nullptr;        // Display* for the benchmark's thread
    unsigned long otherWork_ = 0;  // the window of "other work"
    std::thread watcher_;
    std::atomic<bool> watching_{false};
    mutable std::mutex mutex_;
    std::vector<MappedWindow> mapped_;
    std::optional<std::pair<QSize, QPoint>> clickWhenMapped_;
};
