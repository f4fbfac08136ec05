#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// An archive path whose open waits until Release: whoever opens it blocks
// on a named pipe until a writer comes and goes, then reads an empty file.
class CHeldOpen {
public:
    explicit CHeldOpen(std::string path) : path(std::move(path)) { EXPECT_EQ(mkfifo(this->path.c_str(), 0600), 0); }
    ~CHeldOpen() { Release(); }
    const std::string& Path() const { return path; }
    // Once the scan's thread waits on the pipe (a writer's open fails
    // until then), writers come and go until nothing opens it for a while:
    // each open of it then reads an empty file.
    void Release()
    {
        if (released)
            return;
        int idle = 0;
        for (int tries = 0; tries < 5000 && idle < 150; ++tries) {
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                close(fd);
                released = true;
                idle = 0;
            } else if (released) {
                ++idle;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(released) << "nothing opened " << path;
    }

private:
    std::string path;
    bool released = false;
};

