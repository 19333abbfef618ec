#pragma once

#include <QImage>
#include <string>

#include <sys/types.h>

// A plain X server of its own (no window manager), for watching the real
// program's window.
class TXvfb {
public:
    // Empty when Xvfb can run here, else the reason it cannot.
    static std::string MissingPrerequisite();

    // Throws std::runtime_error when the server does not come up.
    TXvfb(int width, int height);
    ~TXvfb();
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    const std::string& Name() const { return name_; }

private:
    bool Start(int width, int height);

    pid_t pid_ = 0;
    std::string name_;
};

// The whole screen of the X display `name`.
QImage Screenshot(const std::string& name);
