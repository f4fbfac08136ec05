#include <gtest/gtest.h>

#include "AnimationNames.h"
#include "CreatureFixtures.h"
#include "CreatureTestSupport.h"
#include "DbcFixtures.h"
#include "StandardAnimationNames.h"

namespace {

using Sequences = std::vector<CAnimationNames::Sequence_t>;
using Names = std::vector<std::string>;

struct Naming_t {
    const char* what;
    Sequences sequences;
    Names names;
};

void PrintTo(const Naming_t& param, std::ostream* out)
{
    *out << param.what;
}


class StandardNaming : public testing::TestWithParam<Naming_t> {};

TEST_P(StandardNaming, NamesEachSequenceByItsIdAndCountsFurtherVariations)
{
    const CAnimationNames names;
    EXPECT_EQ(names.From(), CAnimationNames::AN_STANDARD);
    EXPECT_EQ(names.Names(GetParam().sequences), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StandardNaming,
    testing::Values(
        Naming_t{"none", {}, {}},
        Naming_t{"one of each", {{0, 0}, {1, 0}, {4, 0}}, {"Stand", "Death", "Walk"}},
        Naming_t{"variations in order", {{4, 0}, {0, 0}, {0, 1}, {0, 2}}, {"Walk", "Stand", "Stand 2", "Stand 3"}},
        Naming_t{"variations out of order", {{0, 2}, {0, 0}, {0, 1}}, {"Stand 3", "Stand", "Stand 2"}},
        Naming_t{"repeated variation keeps list order", {{5, 0}, {5, 0}}, {"Run", "Run 2"}},
        Naming_t{"ids the list lacks", {{505, 0}, {506, 0}, {70000, 1}, {70000, 3}},
                 {"FlyCarried2H", "Anim506", "Anim70000", "Anim70000 2"}}),
    [](const testing::TestParamInfo<Naming_t>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(AnimationNames, TheClientsTableWinsOverTheStandardNames)
{
    CEntryMap client;
    client.files[CAnimationNames::TableEntry] = CreatureFixtures::AnimationData({{0, "Idle"}, {4, "Stroll"}, {9, ""}});
    CAnimationNames names;
    std::string error;
    ASSERT_EQ(names.Load(client.Reader(), {}, error), 0) << error;
    EXPECT_EQ(names.From(), CAnimationNames::AN_TABLE);
    EXPECT_EQ(names.Names({{4, 0}, {0, 0}, {0, 1}, {5, 0}, {9, 0}}),
              (Names{"Stroll", "Idle", "Idle 2", "Anim5", "Anim9"}));
}

TEST(AnimationNames, WithoutTheTableTheStandardNamesServeTheirBuildsOnly)
{
    CEntryMap none;
    CAnimationNames names;
    std::string error;
    LayoutSettings_t settings;
    ASSERT_EQ(names.Load(none.Reader(), settings, error), 0);
    EXPECT_EQ(names.From(), CAnimationNames::AN_STANDARD);
    EXPECT_EQ(names.Name(4), "Walk");

    ASSERT_TRUE(settings.build.Parse("3.3.5.12340"));
    ASSERT_EQ(names.Load(none.Reader(), settings, error), 0);
    EXPECT_EQ(names.Name(4), "Walk");

    ASSERT_TRUE(settings.build.Parse("2.4.3.8606"));
    ASSERT_EQ(names.Load(none.Reader(), settings, error), 0);
    EXPECT_EQ(names.From(), CAnimationNames::AN_NONE);
    EXPECT_EQ(names.Names({{4, 0}, {4, 1}}), (Names{"Anim4", "Anim4 2"}));
}

TEST(AnimationNames, ABrokenTableIsReportedAndTheStandardNamesServe)
{
    CEntryMap client;
    client.files[CAnimationNames::TableEntry] = DbcFixtures::CDbcBuilder(2, 8).Record().Int(0).String("Stand").Bytes();
    CAnimationNames names;
    std::string error;
    EXPECT_EQ(names.Load(client.Reader(), {}, error), -1);
    EXPECT_EQ(error, "DBFilesClient\\AnimationData.dbc has 2 fields in 8 bytes a record, which fits no layout known "
                     "(builds 1.0.0.3980-1.12.3.6141: 7 fields in 28 bytes; builds 2.0.0.5610-2.4.3.8606: 7 fields in 28 "
                     "bytes; builds 3.0.1.8471-3.3.5.12340: 8 fields in 32 bytes); a .dbd folder can describe it");
    EXPECT_EQ(names.From(), CAnimationNames::AN_STANDARD);
    EXPECT_EQ(names.Name(1), "Death");
}

TEST(AnimationNames, StandardListRunsFromStandWithoutGaps)
{
    ASSERT_GT(StandardAnimationNames::Count(), 500u);
    EXPECT_STREQ(StandardAnimationNames::Name(0), "Stand");
    for (uint32_t id = 0; id < StandardAnimationNames::Count(); ++id)
        EXPECT_NE(std::string(StandardAnimationNames::Name(id)), "") << id;
    EXPECT_EQ(StandardAnimationNames::Name(StandardAnimationNames::Count()), nullptr);
}

} // namespace
