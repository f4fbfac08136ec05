// `vellum blp2png` end to end: loose files, archive entries and --all, on
// archives built here. Its PNGs must be the library's own, byte for byte.
#include "BLP2PNGObject.h"
#include "BlpFixtures.h"
#include "MpqBuilder.h"
#include "PngFile.h"
#include "FolderContents.h"
#include "ProgramRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Enc = BlpFixtures::Encoding;
typedef std::vector<uint8_t> Bytes;
namespace fs = std::filesystem;

Bytes Texture(Enc encoding, uint32_t side = 16)
{
    return BlpFixtures::Encode(BlpFixtures::TestPicture(side, side), side, side, encoding);
}

std::vector<unsigned char> AsEntry(const Bytes& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

size_t CountFiles(const std::string& dir)
{
    size_t n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        n += entry.is_regular_file();
    return n;
}

class Blp2PngCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dxt5 = Texture(Enc::Blp2Dxt5);
        palette = Texture(Enc::Blp2Palette, 8);
        jpeg = Texture(Enc::Blp1Jpeg, 32);
        damaged = Texture(Enc::Blp2Raw);
        damaged.resize(damaged.size() / 2);

        CMpqBuilder builder;
        builder.Add("Textures\\Demo\\Stone.blp", AsEntry(dxt5));
        builder.Add("Textures\\Demo\\Sub\\LEAF.BLP", AsEntry(palette));
        builder.Add("Icons\\note.blp", AsEntry(jpeg));
        builder.Add("Textures\\readme.txt", std::string("not a texture"));
        archive = dir / "tex.MPQ";
        ASSERT_TRUE(builder.Write(archive));

        CMpqBuilder hostile;
        hostile.Add("..\\escape.blp", AsEntry(dxt5));
        hostile.Add("Good\\fine.blp", AsEntry(dxt5));
        hostile.Add("Bad\\damaged.blp", AsEntry(damaged));
        hostileArchive = dir / "hostile.MPQ";
        ASSERT_TRUE(hostile.Write(hostileArchive));
    }

    // Runs "vellum blp2png ARGS...".
    ProgramResult_t Vellum(std::vector<std::string> args)
    {
        args.insert(args.begin(), "blp2png");
        last = RunVellum(args);
        return last;
    }
    std::string Stderr() const { return last.err; }

    // What the library writes for the same bytes.
    std::string LibraryPng(const Bytes& blp)
    {
        const std::string path = dir / "library.png";
        EXPECT_EQ(CBLP2PNGObject().Convert(blp.data(), static_cast<uint32_t>(blp.size()), path), 0);
        return ReadFileBytes(path);
    }

    CTempDir dir;
    Bytes dxt5, palette, jpeg, damaged;
    std::string archive, hostileArchive;
    ProgramResult_t last;
};

TEST_F(Blp2PngCliTest, LooseFileBecomesTheLibrarysPng)
{
    const std::string in = dir.Write("in.blp", std::string(jpeg.begin(), jpeg.end()));
    const auto result = Vellum({in, dir / "out.png"});
    ASSERT_EQ(result.exitCode, 0) << Stderr();
    EXPECT_EQ(ReadFileBytes(dir / "out.png"), LibraryPng(jpeg));
}

TEST_F(Blp2PngCliTest, ArchiveEntryBecomesTheLibrarysPng)
{
    const auto result = Vellum({archive, "Textures\\Demo\\Stone.blp", dir / "s.png"});
    ASSERT_EQ(result.exitCode, 0) << Stderr();
    EXPECT_EQ(ReadFileBytes(dir / "s.png"), LibraryPng(dxt5));
}

TEST_F(Blp2PngCliTest, AllConvertsEveryBlpWhateverTheCaseOfItsSuffix)
{
    const std::string out = dir / "out";
    const auto result = Vellum({"--all", archive, out});
    ASSERT_EQ(result.exitCode, 0) << Stderr();
    EXPECT_EQ(ReadFileBytes(out + "/Textures/Demo/Stone.blp.png"), LibraryPng(dxt5));
    EXPECT_EQ(ReadFileBytes(out + "/Textures/Demo/Sub/LEAF.BLP.png"), LibraryPng(palette));
    EXPECT_EQ(ReadFileBytes(out + "/Icons/note.blp.png"), LibraryPng(jpeg));
    EXPECT_EQ(CountFiles(out), 3u);
    EXPECT_NE(result.out.find("converted 3 of 3"), std::string::npos) << result.out;
}

TEST_F(Blp2PngCliTest, AllConvertsTheSameWhateverTheJobCount)
{
    const auto one = Vellum({"--all", archive, dir / "one", "--jobs", "1"});
    ASSERT_EQ(one.exitCode, 0) << Stderr();
    const auto three = Vellum({"--all", archive, dir / "three", "--jobs", "3"});
    ASSERT_EQ(three.exitCode, 0) << Stderr();
    EXPECT_EQ(FolderContents(dir / "one"), FolderContents(dir / "three"));
    EXPECT_EQ(CountFiles(dir / "three"), 3u);
}

TEST_F(Blp2PngCliTest, AllTakesAMask)
{
    const std::string out = dir / "masked";
    const auto result = Vellum({"--all", archive, out, "Icons\\*"});
    ASSERT_EQ(result.exitCode, 0) << Stderr();
    EXPECT_TRUE(fs::exists(out + "/Icons/note.blp.png"));
    EXPECT_EQ(CountFiles(out), 1u);
}

TEST_F(Blp2PngCliTest, AllRefusesNamesThatLeaveTheFolderAndReportsDamagedTextures)
{
    const std::string out = dir / "inner/out";
    const auto result = Vellum({"--all", hostileArchive, out});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(fs::exists(out + "/Good/fine.blp.png"));
    EXPECT_FALSE(fs::exists(dir / "inner/escape.blp.png"));
    EXPECT_FALSE(fs::exists(dir / "inner/escape.blp"));
    EXPECT_FALSE(fs::exists(out + "/Bad/damaged.blp.png"));
    EXPECT_EQ(CountFiles(dir / "inner"), 1u);
    const std::string errors = Stderr();
    EXPECT_NE(errors.find("refused ..\\escape.blp"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot convert Bad\\damaged.blp: texture data truncated"), std::string::npos) << errors;
    EXPECT_NE(result.out.find("converted 1 of 3"), std::string::npos) << result.out;
}

// Single conversions that fail: exit 1, one line on stderr, no PNG.
TEST_F(Blp2PngCliTest, FailuresExitWithOneLineAndNoPng)
{
    const std::string bad = dir.Write("bad.blp", std::string(damaged.begin(), damaged.end()));
    const std::vector<std::string> cases[] = {
        {bad, dir / "f1.png"},
        {dir / "missing.blp", dir / "f2.png"},
        {archive, "Textures\\readme.txt", dir / "f3.png"},
        {archive, "No\\such.blp", dir / "f4.png"},
        {dir / "missing.MPQ", "a.blp", dir / "f5.png"},
    };
    int n = 1;
    for (const std::vector<std::string>& args : cases) {
        const auto result = Vellum(args);
        EXPECT_EQ(result.exitCode, 1) << ::testing::PrintToString(args);
        const std::string errors = Stderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("vellum: ", 0), 0u) << errors;
        EXPECT_FALSE(fs::exists(dir / ("f" + std::to_string(n++) + ".png"))) << ::testing::PrintToString(args);
    }
}

TEST_F(Blp2PngCliTest, WrongArgumentsAreUsageErrorsAndHelpSucceeds)
{
    EXPECT_EQ(Vellum({}).exitCode, 2);
    EXPECT_EQ(Vellum({"only-one"}).exitCode, 2);
    EXPECT_EQ(Vellum({"a", "b", "c", "d"}).exitCode, 2);
    EXPECT_EQ(Vellum({"--all", "only-archive"}).exitCode, 2);
    EXPECT_EQ(Vellum({"--bogus", "a", "b"}).exitCode, 2);
    const auto help = Vellum({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("vellum blp2png --all ARCHIVE DIR [MASK]"), std::string::npos);
}

} // namespace
