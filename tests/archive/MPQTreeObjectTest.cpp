/*
 * Checks the tree model that turns archive entry names into items of a text control, in two
 * styles: folders taken from the backslash-separated path, or fixed categories chosen by the
 * suffix. A tree is made either by Begin, one Add per entry and End, or by Show over a sorted
 * CEntryIndex, where a folder gets its items when Fill opens it; one test holds the two ways
 * against each other. The tree writes into the control given to Attach, so that call comes before
 * any filling. Print then turns the control into the indented text the expectations spell out, two
 * spaces for each level.
 */
#include "MPQTreeObject.h"
#include "TextTree.h"
#include "NameMask.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Sets the name and nothing else; a test that needs an archive number or a size puts it into the
// returned record afterwards.
MPQData::TFileData Entry(const std::string& name)
{
    MPQData::TFileData record;
    record.name = name;
    return record;
}

// A caller that passes keep passes control as well: the tree stays attached after the return, when
// the local control is gone. The fold setting is not touched here, so a kept tree is filled with
// whatever SetFoldCase last gave it.
std::string Fill(bool directory, const std::vector<std::string>& names, CMPQTreeObject* keep = nullptr,
                 CTextTree* control = nullptr)
{
    CTextTree localControl;
    CMPQTreeObject localTree;
    CTextTree& c = control ? *control : localControl;
    CMPQTreeObject& tree = keep ? *keep : localTree;
    tree.Attach(&c);
    tree.SetStyle(directory);
    tree.Begin("C:\\x.mpq");
    for (const auto& name : names)
        tree.Add(Entry(name), false);
    tree.End();
    std::ostringstream out;
    c.Print(out);
    return out.str();
}

TEST(TreeDirectoryStyle, DirectoriesAreSharedCaseSensitivelyAndKeepScanOrder)
{
    // The (5) counts entries, not folders. Textures and TEXTURES differ in case and so stay two
    // folders, and each folder stands where its first entry came in the scan.
    EXPECT_EQ(Fill(true, {"Interface\\Icons\\A.blp", "Interface\\Icons\\B.blp", "Textures\\a.blp",
                          "TEXTURES\\b.blp", "readme"}),
              "C:\\x.mpq(5)\n"
              "  Interface\n"
              "    Icons\n"
              "      A.blp\n"
              "      B.blp\n"
              "  Textures\n"
              "    a.blp\n"
              "  TEXTURES\n"
              "    b.blp\n"
              "  readme\n");
}

// A data folder's archives spell the same folder differently; the merged
// scan reports names without regard to case, so spellings interleave. The
// earliest archive in load order names the one folder.
TEST(TreeDirectoryStyle, AFoldedTreeHasOneFolderPerNameNamedByTheEarliestArchive)
{
    struct Named_t {
        const char* name;
        // Position of the archive in the load order, 0 being the earliest.
        uint32_t archive;
    };
    CTextTree control;
    CMPQTreeObject tree;
    tree.Attach(&control);
    tree.SetFoldCase(true);
    tree.Begin("Data");
    // WORLD from archive 3 comes first, yet archive 0 later brings World and maps, so a folder's
    // label must be able to change after its first entry. Sound from archive 2 keeps its label, as
    // SOUND comes from the later archive 4. Folders with a new spelling stay in their old place.
    for (const Named_t& entry : {Named_t{"WORLD\\Maps\\a.wdt", 3}, Named_t{"World\\maps\\b.wdt", 0},
                                 Named_t{"world\\MAPS\\c.wdt", 1}, Named_t{"WORLD\\d.blp", 2},
                                 Named_t{"Sound\\x.wav", 2}, Named_t{"SOUND\\y.wav", 4}}) {
        MPQData::TFileData record = Entry(entry.name);
        record.archive = entry.archive;
        tree.Add(record, false);
    }
    tree.End();
    std::ostringstream out;
    control.Print(out);
    EXPECT_EQ(out.str(),
              "Data(6)\n"
              "  World\n"
              "    maps\n"
              "      a.wdt\n"
              "      b.wdt\n"
              "      c.wdt\n"
              "    d.blp\n"
              "  Sound\n"
              "    x.wav\n"
              "    y.wav\n");

    // Without folding (one archive), each spelling stays a folder of its own.
    tree.SetFoldCase(false);
    // Tree and control are reused, so this also shows that a new Begin drops the six entries added
    // above.
    EXPECT_EQ(Fill(true, {"A\\x", "a\\y"}, &tree, &control), "C:\\x.mpq(2)\n  A\n    x\n  a\n    y\n");
}

TEST(TreeDirectoryStyle, AnEntryWhoseNameEqualsADirectoryServesAsThatDirectory)
{
    // Both names count towards the (2), but the entry data gets no second line beside the folder
    // of that name.
    EXPECT_EQ(Fill(true, {"data", "data\\inner.txt"}),
              "C:\\x.mpq(2)\n"
              "  data\n"
              "    inner.txt\n");
}

TEST(TreeCategoryStyle, CountsNodesAndGroupsSuffixesWithoutRegardToCase)
{
    // One.BLP and two.blp share one node, labelled with the spelling met first; MP3 does the same
    // for z.mp3. The number behind a category counts its suffix nodes, so Music(2) stands for wav
    // and MP3 although three files lie below. Unknown has no suffix nodes and counts its files:
    // readme has no suffix, and xyz belongs to no category. Empty categories are shown too.
    EXPECT_EQ(Fill(false, {"a\\One.BLP", "b\\two.blp", "readme", "a.xyz", "x.wav", "y.MP3", "z.mp3"}),
              "C:\\x.mpq(7)\n"
              "  World(0)\n"
              "  Graphics/Models(1)\n"
              "    BLP(2)\n"
              "      a\\One.BLP\n"
              "      b\\two.blp\n"
              "  Database/Cache(0)\n"
              "  Addons/Scripting(0)\n"
              "  Music(2)\n"
              "    wav(1)\n"
              "      x.wav\n"
              "    MP3(2)\n"
              "      y.MP3\n"
              "      z.mp3\n"
              "  Undefine(0)\n"
              "  Unknown(2)\n"
              "    readme\n"
              "    a.xyz\n");
}

TEST(TreeCategoryStyle, ANameWhoseOnlyDotIsItsFirstCharacterHasNoSuffix)
{
    // The dot's position is taken in the whole entry name, not in its last part: position 0 gives
    // no suffix, position 4 in dir\.hidden does. The last dot decides, and the case of the suffix
    // is kept; it is GetSuffixType that ignores case.
    EXPECT_EQ(CMPQTreeObject::SuffixOf(".hidden"), "");
    EXPECT_EQ(CMPQTreeObject::SuffixOf("dir\\.hidden"), "hidden");  // the dot is not the first character
    EXPECT_EQ(CMPQTreeObject::SuffixOf("a.b.C"), "C");
    EXPECT_EQ(CMPQTreeObject::SuffixOf("nodot"), "");
}

TEST(TreeSuffixTypes, EverySuffixMapsToItsCategory)
{
    struct Case { const char* suffix; CMPQTreeObject::SuffixType type; CMPQTreeObject::FileType category; };
    using T = CMPQTreeObject;
    // The spellings mix upper and lower case because the lookup must not depend on it. The last
    // row shows that a suffix without a type of its own ends up the same as no suffix at all.
    const Case cases[] = {
        {"wdt", T::ST_WDT, T::FT_WORLD},      {"ADT", T::ST_ADT, T::FT_WORLD},
        {"blp", T::ST_BLP, T::FT_GRAPHICS},   {"M2", T::ST_M2, T::FT_GRAPHICS},
        {"gif", T::ST_GIF, T::FT_GRAPHICS},   {"skin", T::ST_SKIN, T::FT_GRAPHICS},
        {"dbc", T::ST_DBC, T::FT_DATABASE},   {"db", T::ST_DB, T::FT_DATABASE},
        {"xsd", T::ST_XSD, T::FT_ADDONS},     {"url", T::ST_URL, T::FT_ADDONS},
        {"wav", T::ST_WAV, T::FT_MUSIC},      {"mp3", T::ST_MP3, T::FT_MUSIC},
        {"zmp", T::ST_ZMP, T::FT_UNDEFINE},   {"exe", T::ST_EXE, T::FT_UNDEFINE},
        {"", T::ST_UNKNOWN, T::FT_UNKNOWN},   {"wdb", T::ST_UNKNOWN, T::FT_UNKNOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T::GetSuffixType(c.suffix), c.type) << c.suffix;
        // Asks with the expected type rather than the one just returned, so a wrong suffix lookup
        // does not fail here a second time.
        EXPECT_EQ(T::GetFileType(c.type), c.category) << c.suffix;
    }
    // Pins the numbers themselves, so that adding or moving an enumerator ahead of these does not
    // shift them unnoticed.
    EXPECT_EQ(T::ST_DBC, 14);
    EXPECT_EQ(T::ST_MP3, 27);
    EXPECT_EQ(T::ST_UNKNOWN, 34);
}

TEST(TreeRecords, OnlyEntryItemsHaveRecordsAndABeginForgetsThem)
{
    CTextTree control;
    CMPQTreeObject tree;
    Fill(true, {"dir\\file.txt"}, &tree, &control);
    const TreeItem root = control.Root();
    // A single entry makes a single chain of root, dir and file, so index 0 is the one child at
    // each step.
    const TreeItem dir = control.Children(root)[0];
    const TreeItem file = control.Children(dir)[0];
    EXPECT_EQ(tree.GetFileData(root), nullptr);
    EXPECT_EQ(tree.GetFileData(dir), nullptr);
    // 0 stands for no item, which is also what Root gives after a Clear, so a lookup with it has
    // to answer null.
    EXPECT_EQ(tree.GetFileData(0), nullptr);
    ASSERT_NE(tree.GetFileData(file), nullptr);
    EXPECT_EQ(tree.GetFileData(file)->name, "dir\\file.txt");

    // Begin alone empties the records, before any Add or End.
    tree.Begin("other");
    EXPECT_EQ(tree.RecordCount(), 0u);
}

TEST(TreeRecords, AClearLeavesNoRootAndNoRecordInEitherStyle)
{
    for (const bool directory : {true, false}) {
        CTextTree control;
        CMPQTreeObject tree;
        Fill(directory, {"dir\\file.txt", "a.blp"}, &tree, &control);
        // Taken before the Clear, as the bound for the old item numbers, which the loop below
        // counts from 1.
        const size_t items = control.ItemCount();
        ASSERT_EQ(tree.RecordCount(), 2u);
        tree.Clear();
        EXPECT_EQ(control.Root(), 0u);
        EXPECT_EQ(tree.RecordCount(), 0u);
        // A caller may still hold an item number from before the Clear; looking it up must give
        // null, not a record of the emptied tree.
        for (TreeItem item = 1; item <= items; ++item)
            EXPECT_EQ(tree.GetFileData(item), nullptr);
        std::ostringstream out;
        control.Print(out);
        EXPECT_EQ(out.str(), "");
        // The next fill starts from nothing.
        EXPECT_EQ(Fill(directory, {"b.blp"}, &tree, &control),
                  directory ? "C:\\x.mpq(1)\n  b.blp\n" : Fill(false, {"b.blp"}));
    }
}

// Thousands of entries, filled twice into the same model: every entry item
// gives back its own record and each directory appears once, also after a
// Begin has emptied the tables the first fill grew.
TEST(TreeRecords, ManyEntriesKeepTheirRecordsAndDirectoriesAcrossFills)
{
    CTextTree control;
    CMPQTreeObject tree;
    // The second fill is the smaller one, so leftovers of the first would show as extra records or
    // items. For i = 42 the first fill makes Dir5\Sub2\File5042.blp. As 37 and 5 have no common
    // factor, all 185 pairs of Dir and Sub occur, hence 37 folders with five folders in each.
    for (const int count : {5000, 3000}) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("Dir" + std::to_string(i % 37) + "\\Sub" + std::to_string(i % 5) + "\\File" +
                            std::to_string(i + count) + ".blp");
        Fill(true, names, &tree, &control);
        EXPECT_EQ(tree.RecordCount(), static_cast<size_t>(count));
        const std::vector<TreeItem> dirs = control.Children(control.Root());
        ASSERT_EQ(dirs.size(), 37u);
        size_t seen = 0;
        for (const TreeItem dir : dirs) {
            EXPECT_EQ(tree.GetFileData(dir), nullptr);
            ASSERT_EQ(control.Children(dir).size(), 5u);
            for (const TreeItem sub : control.Children(dir))
                for (const TreeItem file : control.Children(sub)) {
                    const MPQData::TFileData* record = tree.GetFileData(file);
                    ASSERT_NE(record, nullptr);
                    // Joining the three labels must give back the full entry name, which proves
                    // that the item leads to its own record and not to a neighbour's.
                    EXPECT_EQ(record->name, control.GetItemText(dir) + "\\" + control.GetItemText(sub) + "\\" +
                                                control.GetItemText(file));
                    ++seen;
                }
        }
        // The loops check the items they meet; this count shows that none is missing.
        EXPECT_EQ(seen, static_cast<size_t>(count));
    }
}

TEST(TreeStyle, SetStyleAnswersWhetherItChanged)
{
    // A new tree starts in directory style, so asking for that style first is no change.
    CMPQTreeObject tree;
    EXPECT_TRUE(tree.IsDirectoryStyle());
    EXPECT_FALSE(tree.SetStyle(true));
    EXPECT_TRUE(tree.SetStyle(false));
    EXPECT_FALSE(tree.SetStyle(false));
    EXPECT_TRUE(tree.SetStyle(true));
}

TEST(TreeCategoryStyle, RepaintsForEveryEntryWithASuffixNode)
{
    CTextTree control;
    CMPQTreeObject tree;
    Fill(false, {"a.blp", "b.blp", "c.xyz"}, &tree, &control);
    // c.xyz goes straight below Unknown without a suffix node, so three entries give two updates.
    EXPECT_EQ(control.Updates(), 2);
}

} // namespace

namespace {

struct Named_t {
    std::string name;
    // The default lets lists for a single archive give names alone.
    uint32_t archive = 0;
};

std::shared_ptr<CEntryIndex> IndexOf(const std::vector<Named_t>& names, bool fold)
{
    auto index = std::make_shared<CEntryIndex>();
    for (const Named_t& named : names) {
        MPQData::TFileData record = Entry(named.name);
        record.archive = named.archive;
        // The length of the name makes a size that tests can work out by hand, to see that a
        // record still belongs to its name: B\x gives 3.
        record.size = static_cast<uint32_t>(named.name.size());
        index->Add(record);
    }
    // Sorting follows the last Add, since the tests read positions in sorted order.
    index->Sort(fold);
    return index;
}

// The tree the window would show once every node is opened.
std::string ShowOpened(bool directory, const std::shared_ptr<CEntryIndex>& index, const std::string& mask,
                       CMPQTreeObject& tree, CTextTree& control)
{
    tree.Attach(&control);
    tree.SetStyle(directory);
    tree.Show(index, mask, "C:\\x.mpq");
    // Walks the tree with a list of items still to open, starting at the root, until no item is
    // left.
    std::vector<TreeItem> pending{control.Root()};
    while (!pending.empty()) {
        const TreeItem item = pending.back();
        pending.pop_back();
        // Fill has to come before Children: a folder not yet opened has no child items, and the
        // walk would stop at it.
        tree.Fill(item);
        for (const TreeItem child : control.Children(item))
            pending.push_back(child);
    }
    std::ostringstream out;
    control.Print(out);
    return out.str();
}

// The tree Begin/Add/End make of the same entries in the index's order.
std::string AddedInIndexOrder(bool directory, const CEntryIndex& index, const std::string& mask)
{
    CTextTree control;
    CMPQTreeObject tree;
    tree.Attach(&control);
    tree.SetStyle(directory);
    // The tree must fold as the index was sorted, or spellings that the index takes for one folder
    // would become several here.
    tree.SetFoldCase(index.Folded());
    tree.Begin("C:\\x.mpq");
    int count = 0;
    // The mask is applied name by name, as a scan would do it. The copy into a string gives
    // Matches a zero-terminated text.
    for (size_t k = 0; k < index.Size(); ++k)
        if (CNameMask::Matches(std::string(index.Name(k)).c_str(), mask.c_str())) {
            tree.Add(index.Record(k), false);
            ++count;
        }
    // Without a match End is left out, just as an archive scan that finds nothing reports no end.
    if (count > 0)
        tree.End();
    std::ostringstream out;
    control.Print(out);
    return out.str();
}

} // namespace

// A tree whose items are made as its folders open shows, once all are open,
// what adding every entry makes: in both styles, folded or not, filtered.
TEST(TreeShownFromIndex, OpeningEveryNodeGivesTheTreeAddingEveryEntryGives)
{
    const std::vector<Named_t> client = {
        {"WORLD\\Maps\\a.wdt", 3}, {"World\\maps\\b.wdt", 0}, {"world\\MAPS\\c.wdt", 1}, {"WORLD\\d.blp", 2},
        {"Sound\\x.wav", 2},       {"SOUND\\y.wav", 4},       {"readme", 1},            {"a.xyz", 0},
        {"Interface\\Icons\\A.blp", 0}, {"Interface\\Icons\\B.BLP", 1}, {"y.MP3", 0}, {"z.mp3", 3}};
    // Cases that matter within one archive: data is an entry and a folder at once, data.txt begins
    // with the same letters, Textures and TEXTURES must stay apart, and the two .hidden names
    // differ in whether they have a suffix.
    const std::vector<Named_t> oneArchive = {{"Textures\\a.blp"}, {"TEXTURES\\b.blp"}, {"A\\x"}, {"a\\y"},
                                             {"data"}, {"data.txt"}, {"data\\inner.txt"}, {"data\\deeper\\z.m2"},
                                             {"x.wav"}, {".hidden"}, {"dir\\.hidden"}};
    struct Case_t {
        const std::vector<Named_t>* names;
        bool fold;
        const char* mask;
    };
    // The last mask matches none of the names, so the two ways must also agree when nothing is
    // found.
    for (const Case_t& c : {Case_t{&client, true, "*"}, Case_t{&client, true, "*.blp"}, Case_t{&client, true, "w*"},
                            Case_t{&oneArchive, false, "*"}, Case_t{&oneArchive, false, "*a*"},
                            Case_t{&oneArchive, false, "nothing"}})
        for (const bool directory : {true, false}) {
            // Each case gets its own index, control and tree, so folders opened for one mask
            // cannot show up under the next.
            const auto index = IndexOf(*c.names, c.fold);
            CTextTree control;
            CMPQTreeObject tree;
            EXPECT_EQ(ShowOpened(directory, index, c.mask, tree, control), AddedInIndexOrder(directory, *index, c.mask))
                << c.mask << (directory ? " directory" : " category") << (c.fold ? " folded" : "");
        }
}

TEST(TreeShownFromIndex, FoldersAreMadeOnlyWhenOpenedAndAnswerForWhatIsBelowThem)
{
    const auto index = IndexOf({{"b\\two.blp"}, {"a\\x\\1.m2"}, {"a\\x\\2.m2"}, {"a\\y.blp"}, {"top.txt"}}, false);
    CTextTree control;
    CMPQTreeObject tree;
    tree.Attach(&control);
    tree.Show(index, "*", "C:\\x.mpq");
    std::ostringstream out;
    control.Print(out);
    // Just the first level has items so far, yet (5) counts all matching entries. Files stand
    // before folders, whatever order they were added in: top.txt came last and is shown first.
    EXPECT_EQ(out.str(), "C:\\x.mpq(5)\n  top.txt\n  a\n  b\n");
    EXPECT_EQ(tree.RecordCount(), 5u);

    // Index 1 is folder a, behind top.txt and before b.
    const TreeItem a = control.Children(control.Root())[1];
    // Asked while a is still closed, so the names cannot come from its items. y.blp lies directly
    // in a and therefore comes before what is in a\x.
    EXPECT_EQ(tree.NamesBelow(a), (std::vector<std::string>{"a\\y.blp", "a\\x\\1.m2", "a\\x\\2.m2"}));
    EXPECT_EQ(tree.NamesBelow(control.Root()).size(), 5u);
    EXPECT_TRUE(tree.Fill(a));
    EXPECT_FALSE(tree.Fill(a));   // made once

    // Revealing an entry makes its folders and gives its item and record.
    const TreeItem found = tree.Reveal([](std::string_view name) { return name == "a\\x\\2.m2"; });
    ASSERT_NE(found, 0u);
    ASSERT_NE(tree.GetFileData(found), nullptr);
    EXPECT_EQ(tree.GetFileData(found)->name, "a\\x\\2.m2");
    // IndexOf sets the size to the length of the name, and a\x\2.m2 has 8 characters.
    EXPECT_EQ(tree.GetFileData(found)->size, 8u);
    EXPECT_EQ(control.GetItemText(found), "2.m2");
    // When the test function accepts no name, the answer is 0, the number for no item.
    EXPECT_EQ(tree.Reveal([](std::string_view) { return false; }), 0u);

    // Begin goes back to adding entries one by one.
    tree.Begin("other");
    EXPECT_EQ(tree.RecordCount(), 0u);
    EXPECT_EQ(tree.Index(), nullptr);
}

TEST(EntryIndexOrder, FoldersSortByBytesOrFoldedEntriesKeepTheScanOrderAndMatchAsAScanWould)
{
    const auto plain = IndexOf({{"b"}, {"B\\x"}, {"a\\y"}, {"A"}}, false);
    const auto folded = IndexOf({{"b"}, {"B\\x"}, {"a\\y"}, {"A"}}, true);
    std::vector<std::string> bytes, noCase;
    for (size_t k = 0; k < plain->Size(); ++k) {
        bytes.emplace_back(plain->Name(k));
        noCase.emplace_back(folded->Name(k));
    }
    // Entries directly in a folder come first, in the order they were added, so b stays ahead of
    // A. Folders follow: by bytes B (0x42) comes before a (0x61), while with folding a comes
    // before b.
    EXPECT_EQ(bytes, (std::vector<std::string>{"b", "A", "B\\x", "a\\y"}));
    EXPECT_EQ(noCase, (std::vector<std::string>{"b", "A", "a\\y", "B\\x"}));
    // The numbers are positions in sorted order: b is at 0 and B\x at 3, and the mask ignores
    // case.
    EXPECT_EQ(folded->Matching("b*"), (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(folded->Matching("*"), (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(folded->Record(3).name, "B\\x");
    // "\\" orders first: a.x sorts after the whole of folder a.
    const auto dotted = IndexOf({{"a.x\\1"}, {"a\\b\\2"}, {"a\\3"}}, false);
    // By plain byte values the dot (0x2E) would come before the backslash (0x5C) and put a.x\1
    // first. a\3 leads because it lies directly in a, ahead of the subfolder b.
    EXPECT_EQ(dotted->Name(0), "a\\3");
    EXPECT_EQ(dotted->Name(1), "a\\b\\2");
    EXPECT_EQ(dotted->Name(2), "a.x\\1");
    EXPECT_EQ(folded->Record(3).size, 3u);
}
