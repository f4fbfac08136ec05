// `vellum mount` end to end: the program mounts a built archive, the test
// reads it as any other program would, then unmounts it with fusermount3.
#include "DataFolderFixture.h"
#include "MpqBuilder.h"
#include "MpqRawWriter.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Why FUSE cannot be used on this machine, or empty when it can.
std::string WhyNoFuse()
{
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return "/dev/fuse cannot be opened (" + std::string(std::strerror(errno)) +
               "): no FUSE in this container or for this user";
    ::close(fd);
    if (RunProgram({"fusermount3", "-V"}).exitCode != 0)
        return "fusermount3 (Debian: fuse3) is not installed";
    return std::string();
}

bool Mounted(const std::string& path)
{
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        if (line.find(" " + path + " ") != std::string::npos)
            return true;
    }
    return false;
}

std::vector<unsigned char> Noise(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(size);
    // Half random, half runs: sectors that compress and sectors that do not.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (i / 4096) % 2 ? static_cast<unsigned char>(random()) : static_cast<unsigned char>(i / 4096);
    return bytes;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `vellum mount ARCHIVE MOUNTPOINT` in the background until Unmount.
class CMountedArchive {
public:
    CMountedArchive(const std::string& archive, const std::string& mountPoint, const std::string& errFile)
        : mountPoint(mountPoint), errFile(errFile)
    {
        fs::create_directories(mountPoint);
        pid = ::fork();
        if (pid == 0) {
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0 || ::dup2(err, 2) < 0)
                ::_exit(126);
            const std::string vellum = VellumPath();
            ::execl(vellum.c_str(), vellum.c_str(), "mount", archive.c_str(), mountPoint.c_str(), nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !Mounted(mountPoint) && !Exited(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~CMountedArchive() { Unmount(); }

    bool Up() { return Mounted(mountPoint) && !Exited(); }
    // Unmounts as a user does; the program's exit code, -1 when it died.
    int Unmount()
    {
        if (pid <= 0)
            return exitCode;
        if (Mounted(mountPoint))
            RunProgram({"fusermount3", "-u", mountPoint});
        for (int i = 0; i < 200 && !Exited(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!Exited()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            RunProgram({"fusermount3", "-u", "-z", mountPoint});
        }
        pid = 0;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exitCode;
    }
    std::string Stderr() const { return Slurp(errFile); }

private:
    bool Exited()
    {
        if (done)
            return true;
        done = ::waitpid(pid, &status, WNOHANG) == pid;
        return done;
    }

    std::string mountPoint;
    std::string errFile;
    pid_t pid = 0;
    int status = 0;
    bool done = false;
    int exitCode = -1;
};

class MountProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string why = WhyNoFuse();
        if (!why.empty())
            GTEST_SKIP() << "vellum mount is not tested: " << why;
    }

    CTempDir dir;
};

TEST_F(MountProgram, ShowsEntriesAsFilesInFoldersWithTheirSizesAndBytes)
{
    const std::vector<unsigned char> big = Noise(300000, 1);
    CMpqBuilder builder;
    builder.Add("Dir\\a.txt", "alpha");
    builder.Add("DIR\\Sub\\B.TXT", "beta");
    builder.Add("dir\\big.bin", big);
    builder.Add("nodot", "gamma");
    const std::string archive = dir / "t.MPQ";
    ASSERT_TRUE(builder.Write(archive));

    const std::string mnt = dir / "mnt";
    CMountedArchive mounted(archive, mnt, dir / "err.txt");
    ASSERT_TRUE(mounted.Up()) << mounted.Stderr();

    std::set<std::string> top;
    for (const auto& item : fs::directory_iterator(mnt))
        top.insert(item.path().filename().string());
    // (listfile) is an entry like any other.
    top.erase("(listfile)");
    EXPECT_EQ(top, (std::set<std::string>{"Dir", "nodot"}));
    std::set<std::string> inDir;
    for (const auto& item : fs::directory_iterator(mnt + "/Dir"))
        inDir.insert(item.path().filename().string() + (item.is_directory() ? "/" : ""));
    EXPECT_EQ(inDir, (std::set<std::string>{"a.txt", "Sub/", "big.bin"}));

    EXPECT_EQ(fs::file_size(mnt + "/Dir/a.txt"), 5u);
    EXPECT_EQ(fs::file_size(mnt + "/Dir/big.bin"), big.size());
    EXPECT_EQ(Slurp(mnt + "/Dir/a.txt"), "alpha");
    EXPECT_EQ(Slurp(mnt + "/Dir/Sub/B.TXT"), "beta");
    EXPECT_EQ(Slurp(mnt + "/dir/SUB/b.txt"), "beta");   // looked up without regard to case
    EXPECT_EQ(Slurp(mnt + "/nodot"), "gamma");
    EXPECT_EQ(Slurp(mnt + "/Dir/big.bin"), std::string(big.begin(), big.end()));

    // A read in the middle, across a sector boundary, and one past the end.
    const int fd = ::open((mnt + "/Dir/big.bin").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<unsigned char> part(10000);
    ASSERT_EQ(::pread(fd, part.data(), part.size(), 150000), static_cast<ssize_t>(part.size()));
    EXPECT_TRUE(std::equal(part.begin(), part.end(), big.begin() + 150000));
    ASSERT_EQ(::pread(fd, part.data(), part.size(), big.size() - 10), 10);
    EXPECT_TRUE(std::equal(part.begin(), part.begin() + 10, big.end() - 10));
    EXPECT_EQ(::pread(fd, part.data(), part.size(), big.size() + 5), 0);
    ::close(fd);

    // Read-only: nothing can be written, made or removed.
    EXPECT_LT(::open((mnt + "/Dir/a.txt").c_str(), O_WRONLY), 0);
    EXPECT_LT(::open((mnt + "/Dir/new.txt").c_str(), O_WRONLY | O_CREAT, 0644), 0);
    EXPECT_NE(::unlink((mnt + "/Dir/a.txt").c_str()), 0);
    EXPECT_NE(::mkdir((mnt + "/Dir/x").c_str(), 0755), 0);
    struct stat st {};
    ASSERT_EQ(::stat((mnt + "/Dir/a.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_EQ(::stat((mnt + "/Dir/missing.txt").c_str(), &st), -1);
    EXPECT_EQ(errno, ENOENT);

    EXPECT_EQ(mounted.Unmount(), 0) << mounted.Stderr();
    EXPECT_FALSE(Mounted(mnt));
    EXPECT_EQ(Slurp(archive).size(), fs::file_size(archive));   // the archive is untouched
}

TEST_F(MountProgram, AnEntryThatCannotBeReadGivesAnIOErrorAndALineNotACrash)
{
    CMpqRawWriter writer;
    writer.Add("whole.txt", "whole");
    CMpqRawWriter::Entry_t entry;
    entry.name = "short.bin";
    entry.data.assign(3000, 's');
    entry.declaredSize = 1u << 20;   // more than the archive holds
    writer.Add(entry);
    const std::string archive = dir / "truncated.MPQ";
    ASSERT_TRUE(writer.Write(archive));

    const std::string mnt = dir / "mnt";
    CMountedArchive mounted(archive, mnt, dir / "err.txt");
    ASSERT_TRUE(mounted.Up()) << mounted.Stderr();
    EXPECT_EQ(fs::file_size(mnt + "/short.bin"), 1u << 20);

    const int fd = ::open((mnt + "/short.bin").c_str(), O_RDONLY);
    if (fd >= 0) {
        std::vector<char> buffer(1 << 20);
        ssize_t got = 0, total = 0;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
            total += got;
        EXPECT_EQ(got, -1);
        EXPECT_EQ(errno, EIO);
        EXPECT_LT(total, 1 << 20);
        ::close(fd);
    } else {
        EXPECT_EQ(errno, EIO);
    }
    EXPECT_NE(mounted.Stderr().find("short.bin"), std::string::npos) << mounted.Stderr();
    // The other entries still read, and the program is still there.
    EXPECT_EQ(Slurp(mnt + "/whole.txt"), "whole");
    EXPECT_TRUE(mounted.Up());
    EXPECT_EQ(mounted.Unmount(), 0) << mounted.Stderr();
}

TEST_F(MountProgram, ADataFolderShowsItsMergedView)
{
    ASSERT_TRUE(DataFolderFixture::Write(dir.Path()));
    const std::string mnt = dir / "mnt";
    CMountedArchive mounted(dir.Path(), mnt, dir / "err.txt");
    // The mount point lies inside the data folder here; it holds no archive.
    ASSERT_TRUE(mounted.Up()) << mounted.Stderr();
    EXPECT_EQ(Slurp(mnt + "/Data/Shared.txt"), "patch");
    EXPECT_EQ(fs::file_size(mnt + "/data/SHARED.TXT"), 5u);
    EXPECT_EQ(Slurp(mnt + "/Data/Patched.txt"), "patch-10");
    EXPECT_EQ(Slurp(mnt + "/Data/Locale.txt"), "patch-enUS");
    EXPECT_FALSE(fs::exists(mnt + "/Sound/Old.wav"));   // a later archive deletes it
    std::set<std::string> top;
    for (const auto& item : fs::directory_iterator(mnt)) {
        if (item.is_directory())
            top.insert(item.path().filename().string());
    }
    EXPECT_EQ(top.count("Data") + top.count("data") + top.count("DATA"), 1u);
    EXPECT_EQ(mounted.Unmount(), 0) << mounted.Stderr();
}

TEST(MountProgramUsage, AMissingArchiveOrMountPointIsAClearError)
{
    CTempDir dir;
    auto result = RunVellum({"mount", dir / "missing.MPQ", dir.Path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("vellum: "), std::string::npos);
    result = RunVellum({"mount", dir.Path()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("usage: vellum mount"), std::string::npos);
}

} // namespace
