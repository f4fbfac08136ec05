// Entries whose declared size is far beyond what the archive holds, and
// archives whose header lies: every command fails with one clear line or
// streams what there is, never allocates the declared size, and leaves no
// partial file behind.
#include "HostileSupport.h"
#include "M2Fixtures.h"
#include "MpqRawWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool Sanitized = true;   // the sanitizers' own memory hides what is measured here
#else
const bool Sanitized = false;
#endif

// Well above what the commands need for a small archive, far below any
// declared size below.
const long SmallRssKiB = 64 * 1024;

// This is 314572800 bytes, or 307200 KiB. A command that filled a buffer of this size would pass
// the 65536 KiB limit more than four times over, so the memory check can tell the two behaviours
// apart.
const uint32_t Declared = 300u << 20;

// The signal is checked in every build, so a crash fails the test under the sanitizers too; only
// the memory limit is dropped there. The caller's text names the command in the failure message.
void ExpectSmall(const ProgramResult_t& result, const std::string& what)
{
    EXPECT_EQ(result.signal, 0) << what;
    if (!Sanitized) {
        EXPECT_LT(result.peakRssKiB, SmallRssKiB) << what;
    }
}

// Copies exactly the characters of the text, with no terminating zero, so the stored size of an
// entry is the text's length.
std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Builds an entry whose declared size is independent of the bytes it carries. The data is taken by
// value and moved in, so a caller can go on using its own vector.
CMpqRawWriter::Entry_t Huge(const std::string& name, std::vector<unsigned char> data, uint32_t declared)
{
    CMpqRawWriter::Entry_t entry;
    entry.name = name;
    entry.data = std::move(data);
    entry.declaredSize = declared;
    return entry;
}

// Every test gets a fresh folder and archive, so files left by one command cannot hide or cause a
// failure in another test. The archive mixes one honest entry with entries that declare far more
// than they hold.
class HugeEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMpqRawWriter writer;
        writer.Add("whole.txt", "whole");
        // The four letters at the front make the entry look like a texture, so the command gets
        // past a check of the signature. It holds 2004 bytes against 314572800 declared.
        writer.Add(Huge("big.blp", Bytes("BLP2" + std::string(2000, 'b')), Declared));
        writer.Add(Huge("big.dbc", Bytes("WDBC" + std::string(2000, 'd')), Declared));
        // 2147483647 is the largest value a signed 32-bit size can hold.
        writer.Add(Huge("two_gb.bin", Bytes(std::string(100, 't')), 0x7FFFFFFFu));
        // 4294967280 is 16 below the 32-bit limit: it would turn into -16 in a signed 32-bit
        // variable, and rounding it up a little would wrap to a tiny size.
        writer.Add(Huge("four_gb.bin", Bytes(std::string(100, 'f')), 0xFFFFFFF0u));
        // A model that declares 300 MB and, inside, four billion vertices.
        std::vector<unsigned char> model = M2Fixtures::ModelBytes(M2Fixtures::Cube("Big", "a.blp", "b.blp"));
        // The count is patched before Huge copies the vector, so the stored entry carries both
        // lies: the outer size and the inner vertex count.
        M2Fixtures::PutU32(model, M2Fixtures::VertexPair, 0xFFFFFFFFu);
        writer.Add(Huge("Creature\\Big\\Big.m2", model, Declared));
        writer.Add("Creature\\Big\\Big00.skin", "");
        archive = run.Path("huge.MPQ");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no command runs on an
        // archive that was not written.
        ASSERT_TRUE(writer.Write(archive));
    }

    CHostileRun run;
    std::string archive;
};

TEST_F(HugeEntry, ListShowsTheDeclaredSizesAsTheyAre)
{
    const ProgramResult_t result = run.Vellum({"list", archive, "*"});
    EXPECT_EQ(result.exitCode, 0);
    // The tabs on both sides pin the whole column, so a longer number that merely starts with
    // these digits does not match.
    EXPECT_NE(run.Stdout().find("big.blp\t" + std::to_string(Declared) + "\t"), std::string::npos) << run.Stdout();
    EXPECT_NE(run.Stdout().find("two_gb.bin\t2147483647\t"), std::string::npos) << run.Stdout();
    ExpectSmall(result, "list");
}

// The arguments come from a function because the archive and output paths exist only once the
// fixture is set up, long after the parameter list is built. A plain function pointer is enough as
// the lambdas capture nothing.
struct CommandCase {
    const char* label;
    std::vector<std::string> (*args)(const std::string& archive, const std::string& out);
    const char* message;   // the one line on stderr; null: "cannot extract ..."
};

class HugeEntryCommands : public HugeEntry, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(HugeEntryCommands, FailWithOneLineInSmallMemoryAndLeaveNothing)
{
    const CommandCase& c = GetParam();
    const ProgramResult_t result = run.Vellum(c.args(archive, run.Out()));
    EXPECT_EQ(result.exitCode, 1);
    const std::vector<std::string> lines = Lines(run.Stderr());
    // This has to stop the test on failure, because lines[0] is read right after it.
    ASSERT_EQ(lines.size(), 1u) << run.Stderr();
    if (c.message) {
        EXPECT_EQ(lines[0], std::string("vellum: ") + c.message);
    } else {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; the rest of the line may vary.
        EXPECT_EQ(lines[0].rfind("vellum: cannot extract ", 0), 0u) << lines[0];
    }
    ExpectSmall(result, c.label);
    // Written also walks tmp/ and out/, so a forgotten scratch file fails this as much as a
    // partial output file. What dump streamed before failing sits in stdout.txt, which Written
    // leaves out.
    EXPECT_EQ(run.Written({}), std::set<std::string>{"huge.MPQ"});
}

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Commands, HugeEntryCommands,
    ::testing::Values(
        CommandCase{"DumpStreamsThenFails",
                    [](const std::string& a, const std::string&) { return std::vector<std::string>{"dump", a, "big.blp"}; },
                    "cannot read big.blp from the archive"},
        CommandCase{"Extract",
                    [](const std::string& a, const std::string& o) {
                        return std::vector<std::string>{"extract", a, "big.blp", o + "/big.blp"};
                    },
                    nullptr},
        CommandCase{"ExtractTwoGigabytes",
                    [](const std::string& a, const std::string& o) {
                        return std::vector<std::string>{"extract", a, "two_gb.bin", o + "/two_gb.bin"};
                    },
                    nullptr},
        CommandCase{"TextureToPng",
                    [](const std::string& a, const std::string& o) {
                        return std::vector<std::string>{"blp2png", a, "big.blp", o + "/big.png"};
                    },
                    "cannot convert big.blp: the texture cannot be read"},
        CommandCase{"Table",
                    [](const std::string& a, const std::string&) { return std::vector<std::string>{"table", a, "big.dbc"}; },
                    "Extract data failed."},
        CommandCase{"FourGigabytesIsNoEntry",
                    [](const std::string& a, const std::string& o) {
                        return std::vector<std::string>{"extract", a, "four_gb.bin", o + "/four_gb.bin"};
                    },
                    nullptr}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.label); });

TEST_F(HugeEntry, ExtractAllExtractsTheWholeEntriesAndReportsTheRest)
{
    const ProgramResult_t result = run.Vellum({"extract", archive, "--all", run.Out()});
    EXPECT_EQ(result.exitCode, 1);
    // Five entries declare more than they hold, but four failures are expected: big.blp, big.dbc,
    // two_gb.bin and Big.m2. The size of four_gb.bin keeps it from counting as an entry. The
    // leading comma and space stop "14 failed" from matching.
    EXPECT_NE(run.Stdout().find(", 4 failed"), std::string::npos) << run.Stdout();
    EXPECT_EQ(ReadFileBytes(run.Out() + "/whole.txt"), "whole");
    EXPECT_FALSE(std::filesystem::exists(run.Out() + "/big.blp"));
    EXPECT_FALSE(std::filesystem::exists(run.Out() + "/two_gb.bin"));
    ExpectSmall(result, "extract --all");
}

// Before, the model library filled memory to a texture's declared size
// before reading it.
TEST_F(HugeEntry, ModelExportSkipsATextureDeclaringHundredsOfMegabytesInSmallMemory)
{
    CMpqRawWriter writer;
    const auto model = M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "Tex\\big.blp", "Tex\\big.blp"));
    const auto skin = M2Fixtures::SkinBytes(M2Fixtures::CubeSkin());
    // Building the string from a pair of iterators keeps the zero bytes of the binary model; going
    // through a C string would cut it at the first one.
    writer.Add("M\\Cube.m2", std::string(model.begin(), model.end()));
    writer.Add("M\\Cube00.skin", std::string(skin.begin(), skin.end()));
    writer.Add(Huge("Tex\\big.blp", Bytes("BLP2" + std::string(2000, 'b')), Declared));
    const std::string models = run.Path("models.MPQ");
    ASSERT_TRUE(writer.Write(models));
    std::filesystem::create_directories(run.Path("data"));
    const ProgramResult_t result = run.Vellum({"m2x", run.Path("data"), models, "M\\Cube.m2", run.Out() + "/cube.x"});
    // An unreadable texture does not fail the export: the model is still written, just without
    // that PNG.
    EXPECT_EQ(result.exitCode, 0) << run.Stderr();
    EXPECT_TRUE(std::filesystem::exists(run.Out() + "/cube.x"));
    EXPECT_FALSE(std::filesystem::exists(run.Out() + "/big.blp.PNG"));
    ExpectSmall(result, "m2x");
}

TEST_F(HugeEntry, ModelExportReadsWhatThereIsInSmallMemory)
{
    std::filesystem::create_directories(run.Path("data"));
    const ProgramResult_t result =
        run.Vellum({"m2x", run.Path("data"), archive, "Creature\\Big\\Big.m2", run.Out() + "/big.x"});
    // Either outcome is accepted, a model made from what could be read or a refusal. What matters
    // is that the command ends by itself, says at most one line and stays small.
    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.exitCode;
    EXPECT_LE(Lines(run.Stderr()).size(), 1u) << run.Stderr();
    ExpectSmall(result, "m2x");
}

// Archives whose header lies about its tables or its sectors are refused
// with one line, by the program and by the model library, which looks for
// textures in every archive of the data folder.
class DamagedHeader : public ::testing::TestWithParam<int> {};

// Must be called before Write, as it only changes what the writer will put in the header. The
// kinds 0, 1 and 2 match the order of the names in DamageName.
void Damage(CMpqRawWriter& writer, int kind)
{
    switch (kind) {
    // At 16 bytes an entry, 134152195 block entries would take 2146435120 bytes, just under 2 GiB.
    case 0: writer.SetBlockEntries(0x07FF0003); break;
    // 268435456 hash entries of 16 bytes come to exactly 2 to the power 32, which is 0 in 32-bit
    // arithmetic, so a size check done in 32 bits would let it pass.
    case 1: writer.SetHashEntries(0x10000000); break;
    // An MPQ sector is 512 shifted left by this value; with 23 that is also 2 to the power 32, so
    // a 32-bit sector size would become 0.
    default: writer.SetSectorShift(23); break;
    }
}

TEST_P(DamagedHeader, ListAndTreeRefuseTheArchive)
{
    CHostileRun run;
    CMpqRawWriter writer;
    writer.Add("a.txt", "alpha");
    Damage(writer, GetParam());
    const std::string archive = run.Path("damaged.MPQ");
    ASSERT_TRUE(writer.Write(archive));
    for (const char* command : {"list", "tree"}) {
        const ProgramResult_t result = run.Vellum({command, archive, "*"});
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(run.Stderr(), "vellum: cannot open archive " + archive + "\n") << command;
        ExpectSmall(result, command);
    }
}

// The models archive holds no textures, so a.blp could come only from the damaged archive in the
// data folder. The export must pass over that archive and still succeed.
TEST_P(DamagedHeader, ModelExportSkipsTheArchiveAmongItsTextureSources)
{
    CHostileRun run;
    std::filesystem::create_directories(run.Path("data"));
    CMpqRawWriter damaged;
    damaged.Add("a.blp", "not reached");
    Damage(damaged, GetParam());
    ASSERT_TRUE(damaged.Write(run.Path("data/damaged.MPQ")));

    CMpqRawWriter models;
    models.Add("M\\Cube.m2", [] {
        const auto bytes = M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", "a.blp", "b.blp"));
        return std::string(bytes.begin(), bytes.end());
    }());
    models.Add("M\\Cube00.skin", [] {
        const auto bytes = M2Fixtures::SkinBytes(M2Fixtures::CubeSkin());
        return std::string(bytes.begin(), bytes.end());
    }());
    ASSERT_TRUE(models.Write(run.Path("models.MPQ")));

    const ProgramResult_t result =
        run.Vellum({"m2x", run.Path("data"), run.Path("models.MPQ"), "M\\Cube.m2", run.Out() + "/cube.x"});
    EXPECT_EQ(result.exitCode, 0) << run.Stderr();
    EXPECT_TRUE(std::filesystem::exists(run.Out() + "/cube.x"));
    EXPECT_FALSE(std::filesystem::exists(run.Out() + "/a.blp.PNG"));
    ExpectSmall(result, "m2x");

    // The same damaged archive is now named as the source of the model itself, where skipping it
    // is no option and the command has to fail. Stderr holds the latest run only, so the first run
    // is checked before this one.
    const ProgramResult_t direct =
        run.Vellum({"m2x", run.Path("data"), run.Path("data/damaged.MPQ"), "M\\Cube.m2", run.Out() + "/x.x"});
    EXPECT_EQ(direct.exitCode, 1);
    EXPECT_EQ(Lines(run.Stderr()).size(), 1u);
}

std::string DamageName(const ::testing::TestParamInfo<int>& info)
{
    const char* const names[] = {"BlockTableLargerThanTheFile", "HashTableLargerThanTheFile", "SectorShift23"};
    // The parameter is used directly as an index, so a new kind of damage needs a name here as
    // well as a case in Damage.
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedHeader, ::testing::Values(0, 1, 2), DamageName);

// A damaged entry is looked at when it is read, not when the archive opens:
// the archive lists, and only that entry fails, with one line.
TEST(DamagedEntry, IsListedAndFailsWithOneLineWhenRead)
{
    CHostileRun run;
    CMpqRawWriter writer;
    writer.Add("a.txt", "alpha");
    CMpqRawWriter::Entry_t over;
    over.name = "over.bin";
    // The opposite lie to Huge: 64 bytes are stored for an entry that declares only 7.
    over.data.assign(64, 'o');
    over.declaredSize = 7;
    over.flags = 0x81000000u;   // stored as one unit, more than its size
    writer.Add(over);
    const std::string archive = run.Path("damaged.MPQ");
    ASSERT_TRUE(writer.Write(archive));
    for (const char* command : {"list", "tree"}) {
        const ProgramResult_t result = run.Vellum({command, archive, "*"});
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_NE(run.Stdout().find("over.bin"), std::string::npos) << command;
        ExpectSmall(result, command);
    }
    const ProgramResult_t dump = run.Vellum({"dump", archive, "over.bin"});
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_EQ(run.Stderr(), "vellum: cannot read over.bin from the archive\n");
    // Reading the intact neighbour after the failure shows that the damage stays with its own
    // entry.
    const ProgramResult_t other = run.Vellum({"dump", archive, "a.txt"});
    EXPECT_EQ(other.exitCode, 0);
}

} // namespace
