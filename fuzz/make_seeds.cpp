// Writes the seed corpora of the fuzz targets, one folder per target, from
// the project's fixture generators and the real sample files.
// usage: fuzz_seeds OUTDIR [REALDATA_DIR]
#include "BlpFixtures.h"
#include "CreatureFixtures.h"
#include "DbcFixtures.h"
#include "HostileMpq.h"
#include "M2Fixtures.h"
#include "MpqBuilder.h"
#include "MpqRawWriter.h"
#include "PkwareWriter.h"
#include "TableDefinitions.h"
#include "WorldFixtures.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Real files above this size make every execution slow; they are left out.
const uintmax_t LargestRealSeed = 128 * 1024;

std::string outDir;
int written = 0;

void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    const fs::path dir = fs::path(outDir) / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++written;
}

std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Real files of the folder with the suffix, small enough to seed with.
std::vector<fs::path> RealFiles(const std::string& realdata, const std::string& folder, const std::string& suffix)
{
    std::vector<fs::path> found;
    std::error_code ec;
    if (realdata.empty() || !fs::is_directory(fs::path(realdata) / folder, ec))
        return found;
    for (const auto& entry : fs::directory_iterator(fs::path(realdata) / folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            entry.file_size(ec) <= LargestRealSeed)
            found.push_back(entry.path());
    }
    return found;
}

std::string Selected(unsigned char selector, const std::string& file)
{
    return std::string(1, static_cast<char>(selector)) + file;
}

void TableSeeds(const std::string& realdata)
{
    using DbcFixtures::CDbcBuilder;
    using DbcFixtures::CWdbBuilder;

    // Mixed.dbc: integer, string, float, bit, byte, cstring, amount, two undefined, integer.
    CDbcBuilder mixed(10, 34);
    for (int i = 0; i < 4; ++i)
        mixed.Record().Int(i).String("name" + std::to_string(i)).Float(0.25f * i).Int(0x0F0F << i).Byte(7).Raw(std::string("ab\0", 3)).Int(i).Int(-1).Int(0).Int(i * 3);
    CDbcBuilder strings(4, 16);
    for (int i = 0; i < 3; ++i)
        strings.Record().String("first").String("").String("x" + std::to_string(i)).Offset(1000);
    CDbcBuilder narrow(3, 6);
    for (int i = 0; i < 3; ++i)
        narrow.Record().Byte(1).Raw(std::string("hi\0", 3)).Byte(2);
    CDbcBuilder plain(3, 12);
    for (int i = 0; i < 5; ++i)
        plain.Record().Int(i).Int(i * i).Float(1.0f / (i + 1));
    CDbcBuilder bogus(3, 12);
    bogus.RecordCount(0x7FFFFFFF).StringSize(-1).Record().Int(1).Int(2).Int(3);
    CDbcBuilder wideRecords(5, 8);   // fields narrower than 4 bytes, no definition
    wideRecords.Record().Int(1).Int(2);

    const std::string tables[] = {mixed.Bytes(), strings.Bytes(), narrow.Bytes(), mixed.Bytes(), plain.Bytes(), plain.Bytes()};
    for (unsigned i = 0; i < TableDefinitions::NameCount; ++i) {
        Seed("dbc", "gen-" + std::to_string(i), Selected(static_cast<unsigned char>(i), tables[i]));
        Seed("dbc", "gen-csv-" + std::to_string(i), Selected(static_cast<unsigned char>(0x80 | i), tables[i]));
    }
    Seed("dbc", "gen-bogus-count", Selected(5, bogus.Bytes()));
    Seed("dbc", "gen-narrow-undefined", Selected(5, wideRecords.Bytes()));
    std::string dbc, xml;
    DbcFixtures::WideTable(6, 12, "Wide.dbc", dbc, xml);
    Seed("dbc", "gen-wide", Selected(5, dbc));

    CWdbBuilder mixedCache = CWdbBuilder("WMOB", 12340, "enUS", 32, 2);
    mixedCache.Int(1).CString("Kobold").Int(1).Int(9).Int(9).Byte(3).Float(0.5f).Int(0xFF).Int(0)
        .Int(2).CString("").Int(-1).Byte(0).Float(2.0f).Int(1).Int(4);
    CWdbBuilder amounts = CWdbBuilder("WQST", 12340, "deDE", 12, 2);
    amounts.Int(2).Byte(1).Byte(2).Byte(3).Int(0).Int(42).Int(-1).Int(3).Int(7);
    CWdbBuilder gap = CWdbBuilder("WITM", 8606, "enGB", 8, 1);
    gap.Int(1).Int(2).Int(3);
    CWdbBuilder big = CWdbBuilder("WPTX", 12340, "frFR", 8, 1);
    big.Int(0).CString("page").Int(-1).CString("back");
    const std::string caches[] = {mixedCache.Bytes(), amounts.Bytes(), gap.Bytes(), big.Bytes(), gap.Bytes(), gap.Bytes()};
    for (unsigned i = 0; i < TableDefinitions::NameCount; ++i)
        Seed("wdb", "gen-" + std::to_string(i), Selected(static_cast<unsigned char>(i), caches[i]));

    for (const fs::path& file : RealFiles(realdata, "dbc", ".dbc")) {
        Seed("dbc", "real-plain-" + file.filename().string(), Selected(5, ReadAll(file)));
        Seed("dbc", "real-mixed-" + file.filename().string(), Selected(0x80, ReadAll(file)));
        Seed("dbc", "real-inferred-" + file.filename().string(), Selected(0x40 | 4, ReadAll(file)));
    }
    // Plain.dbc (index 5) with the .dbd folder: the 1.x version (13 fields,
    // 8 localized strings and flags) fits this one.
    CDbcBuilder oldShape(13, 52);
    for (int i = 0; i < 3; ++i) {
        oldShape.Record().Int(i).String("n" + std::to_string(i));
        for (int k = 0; k < 8; ++k)
            oldShape.String(k == 0 ? "title" : "");
        oldShape.Int(0xFF).Raw(std::string(8, '\x01'));
    }
    Seed("dbc", "gen-layout-fits", Selected(0x40 | 5, oldShape.Bytes()));
    Seed("dbc", "gen-layout-json", Selected(0xC0 | 5, plain.Bytes()));
    for (const fs::path& file : RealFiles(realdata, "wdb", ".wdb")) {
        Seed("wdb", "real-mixed-" + file.filename().string(), Selected(0, ReadAll(file)));
        Seed("wdb", "real-amounts-" + file.filename().string(), Selected(1, ReadAll(file)));
    }

    Seed("fielddefs", "gen-fuzz-tables", TableDefinitions::Xml());
    Seed("fielddefs", "gen-wide", xml);
    Seed("fielddefs", "gen-escaped", DbcFixtures::DefinitionXml(
        {{"A&B.dbc", "note <with> \"marks\"", {{0, "integer", "Id"}, {1, "string", ""}, {3, "cstring", "x"}}},
         {"c.wdb", "", {{0, "amount", "N", 8}, {1, "bit", "F"}, {2, "byte", ""}}},
         {"A&B.dbc", "", {{2, "float", "replaced"}}}}));
    Seed("fielddefs", "gen-odd", "<DBCFile><Table name=\"t.dbc\"><Fields><Field position=\" -0x10\" type=\"integer\" "
                                 "size=\"99999999999\">T</Field><Field position=\"\" type=\"\"/><Field/></Fields>"
                                 "</Table><Table/><Other name=\"o.wdb\"/></DBCFile>");
    for (const fs::path& file : RealFiles(realdata, "wdb", ".xml"))
        Seed("fielddefs", "real-" + file.filename().string(), ReadAll(file));
}

void DbdSeeds(const std::string& realdata)
{
    Seed("dbd", "gen-plain", TableDefinitions::PlainDbd());
    Seed("dbd", "gen-every-annotation",
         "COLUMNS\n"
         "int ID\n"
         "int<Map::ID> MapID? // where\n"
         "uint Mask\n"
         "locstring Name_lang\n"
         "float Pos\n"
         "\n"
         "LAYOUT 1234ABCD, 0BADF00D\n"
         "BUILD 9.0.1.36000, 9.0.1.36001\n"
         "COMMENT later\n"
         "$noninline,id$ID<32>\n"
         "$relation$MapID<u16>\n"
         "Name_lang[2]\n"
         "Pos[3]\n"
         "\n"
         "BUILD 3.0.1.8303-3.3.5.12340\n"
         "BUILD 1.0.0.3980\n"
         "$id$ID<32>\n"
         "MapID<8>\n"
         "Mask<64>\n"
         "Name_lang\n"
         "Pos[2] // x, y\n");
    for (const fs::path& file : RealFiles(realdata, "dbc/defs", ".dbd"))
        Seed("dbd", "real-" + file.filename().string(), ReadAll(file));
}

// The creature target: a selector byte (low two bits: which table the rest
// replaces, 3: none missing; next two: the build) and the table.
void CreatureSeeds(const std::string& realdata)
{
    using CreatureFixtures::DisplayRow_t;
    const std::string models = CreatureFixtures::ModelData({{1, "Creature\\Hare\\Hare.mdx"}, {3, "creature/hare/hare.m2"}});
    const std::string displays = CreatureFixtures::DisplayInfo({{10, 1, {"A", "B", "C"}}, {12, 3, {"A", "B", "C"}}});
    Seed("creature", "gen-models", std::string(1, '\x00') + models);
    Seed("creature", "gen-models-2.4", std::string(1, '\x08') + CreatureFixtures::ModelData({{1, "Hare.mdx"}}, 24));
    Seed("creature", "gen-displays", std::string(1, '\x01') + displays);
    Seed("creature", "gen-displays-1.x", std::string(1, '\x0D') + CreatureFixtures::DisplayInfo({{10, 1, {"A", "", ""}}}, 12));
    Seed("creature", "gen-short-displays", std::string(1, '\x01') + CreatureFixtures::ShortDisplayInfo({{10, 1, {"A", "", ""}}}));
    Seed("creature", "gen-animations", std::string(1, '\x02') + CreatureFixtures::AnimationData({{0, "Stand"}, {1, ""}}));
    Seed("creature", "gen-missing", std::string(1, '\x13'));
    const char* const tables[] = {"CreatureModelData.dbc", "CreatureDisplayInfo.dbc", "AnimationData.dbc"};
    for (char slot = 0; slot < 3; ++slot) {
        const fs::path file = fs::path(realdata) / "dbc" / tables[int(slot)];
        std::error_code ec;
        if (!realdata.empty() && fs::is_regular_file(file, ec))
            Seed("creature", std::string("real-") + tables[int(slot)], std::string(1, slot) + ReadAll(file));
    }
}

void TextureSeeds(const std::string& realdata)
{
    using BlpFixtures::Encoding;
    struct Kind {
        const char* name;
        Encoding encoding;
        int alphaBits;
    };
    const Kind kinds[] = {
        {"blp1-jpeg", Encoding::Blp1Jpeg, 8},     {"blp1-jpeg-a0", Encoding::Blp1Jpeg, 0},
        {"blp1-pal", Encoding::Blp1Palette, 8},    {"blp1-pal-a0", Encoding::Blp1Palette, 0},
        {"blp2-pal-a0", Encoding::Blp2Palette, 0}, {"blp2-pal-a1", Encoding::Blp2Palette, 1},
        {"blp2-pal-a4", Encoding::Blp2Palette, 4}, {"blp2-pal-a8", Encoding::Blp2Palette, 8},
        {"dxt1", Encoding::Blp2Dxt1, 0},           {"dxt1-a1", Encoding::Blp2Dxt1, 1},
        {"dxt3", Encoding::Blp2Dxt3, 8},           {"dxt5", Encoding::Blp2Dxt5, 8},
        {"raw", Encoding::Blp2Raw, 8},             {"raw-a0", Encoding::Blp2Raw, 0},
    };
    const auto square = BlpFixtures::TestPicture(8, 8);
    const auto oblong = BlpFixtures::TestPicture(16, 4, true);
    for (const Kind& kind : kinds) {
        Seed("blp", std::string("gen-") + kind.name, Text(BlpFixtures::Encode(square, 8, 8, kind.encoding, kind.alphaBits, true, 50)));
        Seed("blp", std::string("gen-oblong-") + kind.name,
             Text(BlpFixtures::Encode(oblong, 16, 4, kind.encoding, kind.alphaBits, false, 50)));
    }
    for (const fs::path& file : RealFiles(realdata, "blp", ".blp"))
        Seed("blp", "real-" + file.filename().string(), ReadAll(file));
}

std::string ModelInput(const std::string& model, const std::string& skin)
{
    const uint32_t length = static_cast<uint32_t>(model.size());
    std::string input(4, '\0');
    for (int i = 0; i < 4; ++i)
        input[static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return input + model + skin;
}

void ModelSeeds(const std::string& realdata)
{
    const auto cube = M2Fixtures::Cube("Cube", "Tex\\Side.blp", "..\\Top.blp");
    Seed("m2", "gen-cube", ModelInput(Text(M2Fixtures::ModelBytes(cube)), Text(M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()))));
    M2Fixtures::Model_t empty;
    Seed("m2", "gen-empty", ModelInput(Text(M2Fixtures::ModelBytes(empty)), Text(M2Fixtures::SkinBytes(M2Fixtures::Skin_t()))));
    Seed("m2", "gen-grid", ModelInput(Text(M2Fixtures::ModelBytes(M2Fixtures::Grid(64))),
                                      Text(M2Fixtures::SkinBytes(M2Fixtures::GridSkin(64, 60, 3)))));
    const char* const pairs[][2] = {{"Rabbit.m2", "Rabbit00.skin"}, {"tank.m2", "tank00.skin"}};
    for (const auto& pair : pairs) {
        const fs::path model = fs::path(realdata) / "m2" / pair[0];
        const fs::path skin = fs::path(realdata) / "m2" / pair[1];
        std::error_code ec;
        if (!realdata.empty() && fs::is_regular_file(model, ec) && fs::is_regular_file(skin, ec))
            Seed("m2", std::string("real-") + pair[0], ModelInput(ReadAll(model), ReadAll(skin)));
    }
}

void DumpSeeds()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    Seed("listfile", "gen-names", "Hidden\\Secret.txt\r\nDATA/shared.TXT\nSound\\Old.wav\n\n;Not\\There.txt\n");
    Seed("listfile", "gen-stems", "patch-2\npatch-10");
    Seed("dump", "gen-all-bytes", std::string(1, '\x3E') + all);
    Seed("dump", "gen-odd-chunks", std::string(1, '\x01') + all.substr(0, 77));
    std::string far(1, '\x85');
    for (int i = 0; i < 8; ++i)
        far.push_back(static_cast<char>(i == 7 ? 0x0F : 0xFF));
    Seed("dump", "gen-far-offsets", far + all.substr(32, 100));
}

void TreeSeeds()
{
    Seed("tree", "gen-directories",
         std::string("\x01") + "Interface\\Icons\\a.blp\nInterface\\Icons\\b.BLP\nDBFilesClient\\Map.dbc\nSound\\Music\\x.mp3\n"
                               "readme\nInterface\\Icons\nInterface\\Icons\\a.blp");
    Seed("tree", "gen-categories",
         std::string("\x02") + "a.wdt\nb.m2\nc.skin\nd.DBC\ne.lua\nf.wav\ng.exe\nh.unknown\n.hidden\nnodot\n");
    Seed("tree", "gen-hostile",
         std::string("\x03") + "..\\up.txt\n/abs/path\nC:\\drive.txt\n\\lead\ntrail\\\na\\\\b\n.\n..\n\n\x01\x7F\x1F.txt\n"
                               "dir/slash\\x.blp\na\\.\\b\n");
}

void ArchiveSeeds(const std::string& realdata)
{
    const std::string tmp = (fs::path(outDir) / "archive-tmp.MPQ").string();
    auto add = [&](const std::string& name, const CMpqBuilder& builder) {
        if (builder.Write(tmp))
            Seed("archive", name, ReadAll(tmp));
        fs::remove(tmp);
    };
    CMpqBuilder small;
    small.Add("Dir\\a.txt", "alpha");
    small.Add("Dir\\Sub\\b.dbc", std::string(100, 'b'));
    small.Add("..\\escape.txt", "evil");
    small.Add("loc.txt", "deutsch", 0x407);
    add("gen-small", small);
    for (int format = 2; format <= 4; ++format) {
        CMpqBuilder versioned;
        versioned.SetFormat(format);
        versioned.Add("a.txt", std::string(5000, 'a'));
        versioned.Add("b.bin", "b");
        add("gen-format-" + std::to_string(format), versioned);
    }
    CMpqBuilder stored;
    CMpqBuilder::Entry_t plain;
    plain.name = "plain.bin";
    plain.data.assign(9000, 7);
    plain.compress = false;
    stored.Add(plain);
    CMpqBuilder::Entry_t secret;
    secret.name = "Secret\\key.txt";
    secret.data.assign(5000, 's');
    secret.encrypt = true;
    stored.Add(secret);
    add("gen-stored-encrypted", stored);
    CMpqBuilder unlisted;
    unlisted.SetListFile(false);
    unlisted.Add("hidden.txt", "hidden");
    add("gen-no-listfile", unlisted);
    // Imploded entries, named and not, sound and hostile: the library's
    // search read every unnamed one to name it.
    if (HostileMpq::WriteUnnamedImploded(tmp))
        Seed("archive", "gen-unnamed-imploded", ReadAll(tmp));
    fs::remove(tmp);
    CMpqRawWriter imploded;
    const std::string line = "Units\\Human\\Footman.mdx\r\n";
    std::vector<unsigned char> text(6000);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<unsigned char>(line[i % line.size()]);
    const std::vector<unsigned char> first(text.begin(), text.begin() + 4096), rest(text.begin() + 4096, text.end());
    for (int unit = 0; unit < 4; ++unit) {
        const bool ascii = unit % 2 != 0;
        CMpqRawWriter::Entry_t entry;
        entry.name = "Imploded\\entry" + std::to_string(unit) + ".txt";
        entry.listed = unit < 2;
        entry.declaredSize = static_cast<uint32_t>(text.size());
        if (unit < 2) {
            entry.data = CMpqRawWriter::SectorData(
                {CPkwareWriter::Implode(first, ascii, 6), CPkwareWriter::Implode(rest, ascii, 4)});
            entry.flags = 0x80000100u;   // exists, imploded
        } else {
            entry.data = CPkwareWriter::Implode(text, ascii, 5);
            entry.flags = 0x81000100u;   // exists, one unit, imploded
        }
        imploded.Add(entry);
    }
    if (imploded.Write(tmp))
        Seed("archive", "gen-imploded", ReadAll(tmp));
    fs::remove(tmp);
    for (const fs::path& file : RealFiles(realdata, "mpq", ""))
        Seed("archive", "real-" + file.filename().string(), ReadAll(file));
}


std::string LengthPrefixed(const std::string& first, const std::string& second)
{
    const uint32_t length = static_cast<uint32_t>(first.size());
    std::string bytes(4, '\0');
    for (int k = 0; k < 4; ++k)
        bytes[k] = static_cast<char>(length >> (8 * k));
    return bytes + first + second;
}

void WorldSeeds(const std::string& realdata)
{
    WorldFixtures::WmoRoot_t shape;
    shape.textures = {"T\\Wall.blp", "T\\Roof.blp"};
    shape.groupNames = {"Hall", "Tower"};
    shape.doodadSets = {{"Set_$DefaultGlobal", {{"World\\Chair.m2"}}}, {"Set_Two", {{"World\\Lamp.mdx"}, {"World\\Rug.m2"}}}};
    WorldFixtures::WmoGroup_t group;
    group.nameOffset = WorldFixtures::GroupNameOffset(shape, 1);
    group.colours = true;
    Seed("wmo", "fixture-building", LengthPrefixed(Text(WorldFixtures::WmoRoot(shape)), Text(WorldFixtures::WmoGroup(group))));
    const std::vector<fs::path> real = RealFiles(realdata, "world", ".wmo");
    for (const fs::path& root : real) {
        const std::string stem = root.stem().string();
        if (stem.size() > 4 && stem[stem.size() - 4] == '_')
            continue;
        const fs::path firstGroup = root.parent_path() / (stem + "_000.wmo");
        Seed("wmo", "real-" + stem, LengthPrefixed(ReadAll(root), fs::exists(firstGroup) ? ReadAll(firstGroup) : std::string()));
    }

    // The tiles are large (256 chunks each): a few, each showing other parts.
    WorldFixtures::Adt_t plain;
    Seed("adt", "fixture-plain", std::string(1, '\0') + Text(WorldFixtures::Adt(plain)));
    WorldFixtures::Adt_t rich;
    rich.models = {"World\\Tree.m2"};
    rich.buildings = {"World\\wmo\\Keep.wmo"};
    WorldFixtures::Bytes alpha(4096);
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<uint8_t>((i / 64 + i % 64) % 16 * 17);
    rich.chunks[0].layers = {{1, WorldFixtures::AlphaForm::Small, alpha}, {1, WorldFixtures::AlphaForm::Compressed, alpha}};
    rich.chunks[1].holes = 0x0F0F;
    rich.chunks[2].riverMclq = true;
    rich.chunks[3].water = true;
    Seed("adt", "fixture-layers", std::string(1, '\0') + Text(WorldFixtures::Adt(rich)));
    WorldFixtures::Adt_t big;
    big.chunks[5].layers = {{1, WorldFixtures::AlphaForm::Big, alpha}};
    Seed("adt", "fixture-big-alpha", std::string(1, '\1') + Text(WorldFixtures::Adt(big)));

    Seed("wdt", "fixture-terrain", Text(WorldFixtures::Wdt(0x4, {{1, 2}, {30, 40}})));
    Seed("wdt", "fixture-building", Text(WorldFixtures::Wdt(0x1, {}, "World\\wmo\\Crypt.wmo")));
    Seed("wdt", "minimap-index", "dir: Azeroth\nAzeroth\\map38_46.blp\t0a1b.blp\nab.blp\tAzeroth\\map1_02.blp\n");
    for (const fs::path& path : RealFiles(realdata, "world", ".wdt"))
        Seed("wdt", "real-" + path.filename().string(), ReadAll(path));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR [REALDATA_DIR]\n");
        return 2;
    }
    outDir = argv[1];
    const std::string realdata = argc > 2 ? argv[2] : "";
    TableSeeds(realdata);
    DbdSeeds(realdata);
    CreatureSeeds(realdata);
    TextureSeeds(realdata);
    ModelSeeds(realdata);
    DumpSeeds();
    TreeSeeds();
    ArchiveSeeds(realdata);
    WorldSeeds(realdata);
    std::printf("%d seeds in %s\n", written, outDir.c_str());
    return 0;
}
