#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BlpFixtures.h"
#include "MPQBLPObject.h"
#include "MPQDBCObject.h"
#include "MPQM2Object.h"
#include "MPQWaveObject.h"
#include "MPQWDBObject.h"
#include "MediaSinks.h"
#include "TempDir.h"

namespace {

bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

class CImageRecorder : public CImageSink {
public:
    int LoadImage(const std::string& path) override
    {
        loaded = path;
        existed = Exists(path);
        return result;
    }
    std::string loaded;
    bool existed = false;
    int result = 0;
};

class CSoundRecorder : public CSoundSink {
public:
    int LoadSound(const std::string& path, bool deleteOnClose) override
    {
        loaded = path;
        deletes = deleteOnClose;
        return result;
    }
    std::string loaded;
    bool deletes = false;
    int result = 0;
};

class CModelRecorder : public CModelSink {
public:
    int OpenModel(const std::string& archive, const std::string& model, const std::string& dataDir, bool a,
                  bool b) override
    {
        seen = archive + "|" + model + "|" + dataDir + "|" + (a ? "1" : "0") + (b ? "1" : "0");
        return 5;
    }
    std::string seen;
};

TEST(FileObjects, KindsAreFixedBySubclass)
{
    EXPECT_EQ(CMPQDBCObject().kind, 0);
    EXPECT_EQ(CMPQBLPObject().kind, 1);
    EXPECT_EQ(CMPQWaveObject().kind, 2);
    EXPECT_EQ(CMPQM2Object().kind, 3);
    EXPECT_EQ(CMPQWDBObject().kind, 4);
}

TEST(FileObjects, FailedOpenStoresNothingAndDeletesNothing)
{
    CTempDir dir;
    {
        CMPQDBCObject table;
        EXPECT_EQ(table.Open(dir / "missing.dbc", true), -1);
        EXPECT_EQ(table.localPath, "");
        EXPECT_EQ(table.Open(dir.Path(), true), -1);   // a folder is no table
    }
    EXPECT_TRUE(Exists(dir.Path()));
}

TEST(FileObjects, DestructionDeletesOnlyFilesMarkedForIt)
{
    CTempDir dir;
    const std::string cached = dir.Write("cached.dbc", std::string(20, '\0'));
    const std::string loose = dir.Write("loose.dbc", std::string(20, '\0'));
    {
        CMPQDBCObject a, b;
        ASSERT_EQ(a.Open(cached, true), 0);
        ASSERT_EQ(b.Open(loose, false), 0);
    }
    EXPECT_FALSE(Exists(cached));
    EXPECT_TRUE(Exists(loose));
}

TEST(FileObjects, SoundObjectHandsPathAndDutyToThePage)
{
    CTempDir dir;
    const std::string path = dir.Write("s.wav", "not really a sound");
    {
        CMPQWaveObject sound;
        EXPECT_EQ(sound.ShowSound(), -1);   // no page
        ASSERT_EQ(sound.Open(path, true), 0);
        CSoundRecorder page;
        page.result = 3;
        sound.Attach(&page);
        EXPECT_EQ(sound.ShowSound(), 3);
        EXPECT_EQ(page.loaded, path);
        EXPECT_TRUE(page.deletes);
        EXPECT_TRUE(Exists(path));   // still there while the object lives
    }
    EXPECT_FALSE(Exists(path));
}

TEST(FileObjects, ModelObjectPassesTheLocationOnAndOpensNothing)
{
    CMPQM2Object model;
    EXPECT_EQ(model.ShowModel("a.MPQ", "m.m2", "data", false, true), -1);
    CModelRecorder page;
    model.Attach(&page);
    EXPECT_EQ(model.ShowModel("a.MPQ", "Creature\\m.m2", "data", false, true), 5);
    EXPECT_EQ(page.seen, "a.MPQ|Creature\\m.m2|data|01");
    EXPECT_EQ(model.localPath, "");
}

std::string WriteBlp(const CTempDir& dir, const std::string& name)
{
    const std::vector<unsigned char> bytes =
        BlpFixtures::Encode(BlpFixtures::TestPicture(8, 8), 8, 8, BlpFixtures::Encoding::Blp2Raw);
    return dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

TEST(FileObjects, ArchiveTextureLeavesNeitherTextureNorPngBehind)
{
    CTempDir dir;
    const std::string blp = WriteBlp(dir, "t.blp");
    CImageRecorder page;
    {
        CMPQBLPObject texture;
        ASSERT_EQ(texture.Open(blp, true), 0);
        texture.Attach(&page);
        ASSERT_EQ(texture.ShowImage(), 0);
        EXPECT_EQ(page.loaded, blp + ".png");
        EXPECT_TRUE(page.existed);
    }
    EXPECT_FALSE(Exists(blp));
    EXPECT_FALSE(Exists(blp + ".png"));
}

TEST(FileObjects, LooseTextureKeepsItsPngBeside)
{
    CTempDir dir;
    const std::string blp = WriteBlp(dir, "a.blp");
    {
        CMPQBLPObject texture;
        ASSERT_EQ(texture.Open(blp, false), 0);
        ASSERT_EQ(texture.ShowImage(), 0);   // no page: converted all the same
    }
    EXPECT_TRUE(Exists(blp));
    EXPECT_TRUE(Exists(blp + ".png"));
}

TEST(FileObjects, WithAPngFolderTheTextureConvertsThereAndLeavesNothingBehind)
{
    CTempDir dir;
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_directory(dir / "cache");
    const std::string blp = WriteBlp(dir, "folder/a.blp");
    const std::string mine = dir.Write("folder/a.blp.png", "the user's own file");
    CImageRecorder page;
    {
        CMPQBLPObject texture;
        texture.SetPngFolder(dir / "cache/");
        ASSERT_EQ(texture.Open(blp, false), 0);
        texture.Attach(&page);
        ASSERT_EQ(texture.ShowImage(), 0);
        EXPECT_EQ(page.loaded, dir / "cache/a.blp.png");
        EXPECT_TRUE(page.existed);
    }
    EXPECT_TRUE(Exists(blp));
    EXPECT_EQ(ReadFileBytes(mine), "the user's own file");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cache"));
}

TEST(FileObjects, RejectedTextureOrPageFailureGivesMinusOne)
{
    CTempDir dir;
    const std::string bad = dir.Write("bad.blp", "BLP2 but nothing else");
    CImageRecorder page;
    {
        CMPQBLPObject texture;
        ASSERT_EQ(texture.Open(bad, true), 0);
        texture.Attach(&page);
        EXPECT_EQ(texture.ShowImage(), -1);
        EXPECT_EQ(page.loaded, "");
    }
    EXPECT_FALSE(Exists(bad));

    const std::string good = WriteBlp(dir, "good.blp");
    page.result = 1;
    CMPQBLPObject texture;
    ASSERT_EQ(texture.Open(good, false), 0);
    texture.Attach(&page);
    EXPECT_EQ(texture.ShowImage(), -1);
}

} // namespace
