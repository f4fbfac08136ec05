#include "MountTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const CMountTree& tree, const CMountTree::Node_t& folder)
{
    std::vector<std::string> names;
    for (uint32_t child : folder.children)
        names.push_back(tree.Node(child).name);
    return names;
}

TEST(MountTree, BackslashesBecomeFoldersAndFilesKeepTheirEntryAndSize)
{
    CMountTree tree;
    std::string why;
    ASSERT_TRUE(tree.Add("Creature\\Cube\\Cube.m2", 1234, why));
    const CMountTree::Node_t* file = tree.Find("/Creature/Cube/Cube.m2");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->folder);
    EXPECT_EQ(file->entry, "Creature\\Cube\\Cube.m2");
    EXPECT_EQ(file->size, 1234u);
    const CMountTree::Node_t* folder = tree.Find("/Creature/Cube");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->folder);
    EXPECT_EQ(Names(tree, *tree.Find("/")), std::vector<std::string>{"Creature"});
    EXPECT_EQ(tree.FileCount(), 1u);
}

TEST(MountTree, FoldersWhoseNamesDifferInCaseAreOneShownAsFirstSeen)
{
    CMountTree tree;
    std::string why;
    ASSERT_TRUE(tree.Add("Interface\\Icons\\a.blp", 1, why));
    ASSERT_TRUE(tree.Add("INTERFACE\\ICONS\\b.blp", 2, why));
    ASSERT_TRUE(tree.Add("interface\\icons\\C.BLP", 3, why));
    EXPECT_EQ(Names(tree, *tree.Find("/")), std::vector<std::string>{"Interface"});
    const CMountTree::Node_t* icons = tree.Find("/interface/ICONS");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->name, "Icons");
    EXPECT_EQ(Names(tree, *icons), (std::vector<std::string>{"a.blp", "b.blp", "C.BLP"}));
    ASSERT_NE(tree.Find("/Interface/Icons/c.blp"), nullptr);   // as the archives look names up
    EXPECT_EQ(tree.Find("/Interface/Icons/c.blp")->entry, "interface\\icons\\C.BLP");
}

struct RefusedName_t {
    const char* label;
    std::vector<std::string> before;   // added first, all accepted
    std::string name;
};

class MountTreeRefuses : public ::testing::TestWithParam<RefusedName_t> {};

TEST_P(MountTreeRefuses, TheNameAndSaysWhyKeepingTheRest)
{
    CMountTree tree;
    std::string why;
    for (const std::string& name : GetParam().before)
        ASSERT_TRUE(tree.Add(name, 1, why)) << name;
    const size_t files = tree.FileCount();
    why.clear();
    EXPECT_FALSE(tree.Add(GetParam().name, 7, why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(tree.FileCount(), files);
    for (const std::string& name : GetParam().before) {
        std::string path = "/" + name;
        for (char& c : path)
            c = c == '\\' ? '/' : c;
        ASSERT_NE(tree.Find(path), nullptr) << path;
        EXPECT_EQ(tree.Find(path)->size, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MountTree, MountTreeRefuses,
    ::testing::Values(RefusedName_t{"Empty", {}, ""},
                      RefusedName_t{"EndingInASeparator", {}, "Dir\\"},
                      RefusedName_t{"WithAParentPart", {}, "Dir\\..\\..\\etc\\passwd"},
                      RefusedName_t{"WithADotPart", {}, "Dir\\.\\a.txt"},
                      RefusedName_t{"ASecondSpellingOfAFile", {"Dir\\a.txt"}, "DIR\\A.TXT"},
                      RefusedName_t{"AFileWhereAFolderIs", {"Dir\\Sub\\b.txt"}, "dir\\sub"},
                      RefusedName_t{"AFolderWhereAFileIs", {"Dir\\a.txt"}, "Dir\\a.txt\\inner"}),
    [](const ::testing::TestParamInfo<RefusedName_t>& info) { return std::string(info.param.label); });

TEST(MountTree, EmptyPartsAndForwardSlashesAreSeparatorsToo)
{
    CMountTree tree;
    std::string why;
    ASSERT_TRUE(tree.Add("\\Dir\\\\Sub/x.txt", 5, why));
    ASSERT_NE(tree.Find("/Dir/Sub/x.txt"), nullptr);
    EXPECT_EQ(tree.Find("/Dir/Sub/x.txt")->entry, "\\Dir\\\\Sub/x.txt");
    EXPECT_EQ(tree.Find("/Dir/nothing"), nullptr);
    EXPECT_EQ(Names(tree, *tree.Find("/Dir")), std::vector<std::string>{"Sub"});
}

} // namespace
