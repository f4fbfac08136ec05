#include "MpqBuilder.h"
#include "FolderContents.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <sstream>

namespace {

class CliArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMpqBuilder builder;
        builder.Add("Dir\\a.txt", "alpha");
        builder.Add("Dir\\Sub\\B.TXT", "beta");
        builder.Add("nodot", "gamma");
        archive = dir / "t.MPQ";
        ASSERT_TRUE(builder.Write(archive));
    }

    ProgramResult_t Vellum(const std::vector<std::string>& args)
    {
        last = RunVellum(args);
        return last;
    }
    std::string Stderr() const { return last.err; }

    CTempDir dir;
    std::string archive;
    ProgramResult_t last;
};

TEST_F(CliArchiveTest, ListPrintsOneTabSeparatedLinePerMatchingEntry)
{
    const auto result = Vellum({"list", archive, "*.txt"});
    ASSERT_EQ(result.exitCode, 0);
    std::istringstream lines(result.out);
    std::string line;
    std::vector<std::string> names;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t'))
            fields.push_back(cell);
        ASSERT_EQ(fields.size(), 6u) << line;
        EXPECT_EQ(fields[3].substr(0, 2), "0x");
        EXPECT_EQ(fields[4], "0x0");
        names.push_back(fields[0]);
        if (fields[0] == "Dir\\a.txt") {
            EXPECT_EQ(fields[1], "5");
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Dir\\Sub\\B.TXT", "Dir\\a.txt"}));
}

TEST_F(CliArchiveTest, ListWithAMaskMatchingNothingPrintsNothingAndSucceeds)
{
    const auto result = Vellum({"list", archive, "*.none"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
}

TEST_F(CliArchiveTest, ExitCodesForBadArchivesUsageAndHelp)
{
    EXPECT_EQ(Vellum({"list", dir / "missing.MPQ"}).exitCode, 1);
    EXPECT_NE(Stderr().find("cannot open archive"), std::string::npos);
    EXPECT_EQ(Vellum({"list"}).exitCode, 2);
    EXPECT_EQ(Vellum({"list", "--bogus", "x"}).exitCode, 2);
    EXPECT_EQ(Vellum({"nosuchcommand"}).exitCode, 2);
    for (const char* command : {"list", "tree", "extract", "dump", "table", "blp2png", "soundinfo", "m2x"}) {
        const auto help = Vellum({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_NE(help.out.find("usage: vellum"), std::string::npos) << command;
    }
}

TEST_F(CliArchiveTest, TreePrintsBothStyles)
{
    const auto directory = Vellum({"tree", archive, "*"});
    ASSERT_EQ(directory.exitCode, 0);
    EXPECT_NE(directory.out.find("  Dir\n"), std::string::npos);
    EXPECT_NE(directory.out.find("    Sub\n      B.TXT\n"), std::string::npos);
    EXPECT_EQ(directory.out.substr(0, archive.size() + 4), archive + "(4)\n");   // three entries and (listfile)

    const auto category = Vellum({"tree", archive, "*.txt", "--category"});
    ASSERT_EQ(category.exitCode, 0);
    EXPECT_NE(category.out.find("  Unknown(2)\n"), std::string::npos);
    EXPECT_NE(category.out.find("  World(0)\n"), std::string::npos);
}

TEST_F(CliArchiveTest, ExtractWritesOneEntryAndRemovesNothingElse)
{
    const std::string out = dir / "a.out";
    ASSERT_EQ(Vellum({"extract", archive, "Dir\\a.txt", out}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(out), "alpha");
    EXPECT_EQ(Vellum({"extract", archive, "Dir\\none", dir / "none.out"}).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.out"));
}

TEST(CliExtractAll, RefusesNamesThatWouldLeaveTheFolderAndExtractsTheRest)
{
    CTempDir dir;
    CMpqBuilder builder;
    builder.Add("good\\file.txt", "kept");
    builder.Add("..\\escape.txt", "evil");
    builder.Add("good\\..\\..\\escape2.txt", "evil");
    builder.Add("/tmp/absolute.txt", "evil");
    builder.Add("C:\\drive.txt", "evil");
    const std::string archive = dir / "hostile.MPQ";
    ASSERT_TRUE(builder.Write(archive));
    const std::string out = dir / "out";
    std::filesystem::create_directories(out);

    const auto result = RunVellum({"extract", archive, "--all", out});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("4 refused"), std::string::npos) << result.out;
    EXPECT_EQ(ReadFileBytes(out + "/good/file.txt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "escape2.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute.txt"));
    // Nothing but the one good file (and the list file) landed in the folder.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

// Several jobs write the same files and print the same lines, in the same
// order, as one: failures and refusals among many entries of several sizes.
TEST(CliExtractAll, WritesTheSameWhateverTheJobCount)
{
    CTempDir dir;
    CMpqBuilder builder;
    for (int i = 0; i < 40; ++i)
        builder.Add("Folder" + std::to_string(i % 5) + "\\entry" + std::to_string(i) + ".bin",
                    std::string(static_cast<size_t>(i) * 997, static_cast<char>('a' + i % 26)));
    builder.Add("..\\escape.txt", "evil");
    builder.Add("Folder1\\..\\..\\escape2.txt", "evil");
    const std::string archive = dir / "many.MPQ";
    ASSERT_TRUE(builder.Write(archive));

    const auto withoutFolder = [](std::string text, const std::string& folder) {
        for (size_t at; (at = text.find(folder)) != std::string::npos;)
            text.replace(at, folder.size(), "DIR");
        return text;
    };
    const auto one = RunVellum({"extract", archive, "--all", dir / "one", "--jobs", "1"});
    EXPECT_EQ(one.exitCode, 1) << one.err;
    EXPECT_EQ(one.out, "extracted 41 of 43 entries into " + (dir / "one") + ", 2 refused\n");
    for (const char* jobs : {"2", "5"}) {
        SCOPED_TRACE(jobs);
        const std::string out = dir / (std::string("jobs") + jobs);
        const auto many = RunVellum({"extract", archive, "--all", out, "--jobs", jobs});
        EXPECT_EQ(many.exitCode, one.exitCode);
        EXPECT_EQ(many.out, "extracted 41 of 43 entries into " + out + ", 2 refused\n");
        EXPECT_EQ(withoutFolder(many.err, out), withoutFolder(one.err, dir / "one"));
        EXPECT_EQ(FolderContents(out), FolderContents(dir / "one"));
    }
    for (const char* wrong : {"0", "-1", "x", "2000", ""}) {
        const auto refused = RunVellum({"extract", archive, "--all", dir / "wrong", "--jobs", wrong});
        EXPECT_EQ(refused.exitCode, 2) << wrong;
        EXPECT_NE(refused.err.find("--jobs takes a number"), std::string::npos) << refused.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "wrong"));
}

// Ctrl-C during extract --all: the files being made are thrown away, the
// program ends by the signal, and every file left is whole.
TEST(CliExtractAll, AnInterruptLeavesOnlyWholeFiles)
{
    CTempDir dir;
    CMpqBuilder builder;
    std::string bytes(1 << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    // Stored as they are: an archive quick to write, a run long enough to stop.
    for (int i = 0; i < 200; ++i) {
        CMpqBuilder::Entry_t entry;
        entry.name = "Big\\part" + std::to_string(i) + ".bin";
        const std::string data = std::to_string(i) + bytes;
        entry.data.assign(data.begin(), data.end());
        entry.compress = false;
        builder.Add(entry);
    }
    const std::string archive = dir / "big.MPQ";
    ASSERT_TRUE(builder.Write(archive));
    const std::string out = dir / "out";

    const std::string program = VellumPath();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(program.c_str(), program.c_str(), "extract", archive.c_str(), "--all", out.c_str(), "--jobs", "2",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Interrupted once its first files are in place.
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 2000 && !ended; ++waited) {
        std::error_code code;
        if (std::filesystem::is_directory(out + "/Big", code) && !std::filesystem::is_empty(out + "/Big", code))
            break;
        ended = ::waitpid(child, &status, WNOHANG) == child;
        ::usleep(5000);
    }
    if (!ended) {
        ::kill(child, SIGINT);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
    }
    size_t whole = 0;
    for (const auto& [name, content] : FolderContents(out)) {
        if (name == "(listfile)" || name == "(attributes)")
            continue;
        ASSERT_EQ(name.rfind("Big/part", 0), 0u) << "left behind: " << name;
        const std::string number = name.substr(8, name.size() - 8 - 4);
        EXPECT_EQ(content, number + bytes) << name;
        ++whole;
    }
    EXPECT_GE(whole, 1u);
}

} // namespace
