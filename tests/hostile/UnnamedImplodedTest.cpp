// An archive holding entries its list file does not name, imploded so that
// the archive library's decoder reads far past its input and asserts (or
// leaves its buffer unfilled). Its search names such entries by reading
// them, so `vellum list` died before anyone picked an entry. Now listing,
// both trees, dumping every entry and extracting them all finish, and the
// hidden entries fail with one clear line; the sanitizer build shows that
// no buffer is left.
#include "HostileMpq.h"
#include "HostileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class UnnamedImploded : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive = run.Path("hostile.MPQ");
        std::string error;
        ASSERT_TRUE(HostileMpq::WriteUnnamedImploded(archive, &error)) << error;
    }

    CHostileRun run;
    std::string archive;
};

TEST_F(UnnamedImploded, ListAndBothTreesShowTheNamedEntriesOnly)
{
    const ProgramResult_t list = run.Vellum({"list", archive, "*"});
    ASSERT_EQ(list.signal, 0);
    EXPECT_EQ(list.exitCode, 0) << run.Stderr();
    EXPECT_EQ(run.Stderr(), "");
    std::vector<std::string> names;
    for (const std::string& line : Lines(run.Stdout()))
        names.push_back(line.substr(0, line.find('\t')));
    std::vector<std::string> expected = HostileMpq::UnnamedImplodedListed();
    expected.push_back("(listfile)");
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    for (const std::vector<std::string>& args : {std::vector<std::string>{"tree", archive, "*"},
                                                 std::vector<std::string>{"tree", archive, "*", "--category"}}) {
        const ProgramResult_t tree = run.Vellum(args);
        EXPECT_EQ(tree.signal, 0);
        EXPECT_EQ(tree.exitCode, 0) << run.Stderr();
        EXPECT_EQ(run.Stdout().find("Hidden"), std::string::npos);
    }
}

TEST_F(UnnamedImploded, DumpingEveryEntryReadsTheNamedAndRefusesTheHidden)
{
    for (const std::string& name : HostileMpq::UnnamedImplodedListed()) {
        const ProgramResult_t dump = run.Vellum({"dump", archive, name});
        EXPECT_EQ(dump.signal, 0) << name;
        EXPECT_EQ(dump.exitCode, 0) << name << ": " << run.Stderr();
        EXPECT_FALSE(run.Stdout().empty()) << name;
    }
    for (const std::string& name : HostileMpq::UnnamedImplodedHidden()) {
        const ProgramResult_t dump = run.Vellum({"dump", archive, name});
        EXPECT_EQ(dump.signal, 0) << name;
        EXPECT_EQ(dump.exitCode, 1) << name;
        EXPECT_EQ(run.Stdout(), "") << name;   // never a byte the archive does not hold
        EXPECT_EQ(Lines(run.Stderr()), std::vector<std::string>{"vellum: cannot read " + name + " from the archive"});
    }
}

TEST_F(UnnamedImploded, ExtractingAllWritesTheNamedEntries)
{
    const ProgramResult_t result = run.Vellum({"extract", archive, "--all", run.Out(), "*"});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 0) << run.Stderr();
    std::set<std::string> expected = {"hostile.MPQ", "out/Maps", "out/(listfile)"};
    for (const std::string& name : HostileMpq::UnnamedImplodedListed())
        expected.insert("out/Maps/" + name.substr(name.find('\\') + 1));
    EXPECT_EQ(run.Written({}), expected);
}

} // namespace
