#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "EntryIndex.h"
#include "ProbeTable.h"
#include "TFileData.h"
#include "TreeControl.h"

// Turns the entries an archive scan reports into the contents of a tree
// control, by directory or by category and suffix, and remembers which item
// stands for which entry.
class CMPQTreeObject {
public:
    enum FileType {
        FT_WORLD = 0, FT_GRAPHICS, FT_DATABASE, FT_ADDONS, FT_MUSIC, FT_UNDEFINE, FT_UNKNOWN,
        FT_COUNT
    };

    // The suffixes' numbers; archive/FileKinds is the table they come from,
    // and numbers past ST_UNKNOWN are suffixes added to it since.
    enum SuffixType : int {
        ST_WDT = 0, ST_WDL, ST_ADT, ST_BLP, ST_M2, ST_WMO, ST_BLS, ST_TRS, ST_LIT, ST_ANIM, ST_SKIN,
        ST_JPG, ST_GIF, ST_DATABASE_RESERVED, ST_DBC, ST_DB, ST_XSD, ST_XML, ST_TOC, ST_WTF, ST_LUA,
        ST_HTML, ST_CSS, ST_PDF, ST_JS, ST_URL, ST_WAV, ST_MP3, ST_ZMP, ST_WLM, ST_WLQ, ST_WLW,
        ST_DLL, ST_EXE, ST_UNKNOWN
    };

    struct ItemData_t {
        TreeItem item = 0;
        std::string name;
        int image = -1;
        int count = 0;
    };

    CMPQTreeObject() = default;
    virtual ~CMPQTreeObject() = default;

    void Attach(CTreeControl* control) { treeCtrl = control; }
    bool SetStyle(bool directory);
    bool IsDirectoryStyle() const { return style == 1; }
    // Folders one whatever their letter case (a data folder's merged tree,
    // where archives spell the same folder differently): the spelling from
    // the earliest archive in load order names it. Kept across Begin.
    void SetFoldCase(bool fold) { foldCase = fold; }

    // Empties the control and forgets every record: no root, no entries.
    void Clear();
    void Begin(const std::string& archiveName);
    // Room for about entries entries, so a large scan does not grow the
    // indexes step by step; a hint for the style set, kept across Begin.
    void Reserve(size_t entries);
    void Add(const MPQData::TFileData& record, bool expand);
    void End();

    // Shows the index's entries that match the mask as Begin, Add for each
    // and End would (same labels and counts, in the index's order), but makes
    // a node's children only when Fill asks for them: the window does so as
    // a folder opens, so a large archive costs the items the user looks at.
    void Show(std::shared_ptr<const CEntryIndex> entries, const std::string& mask, const std::string& archiveName);
    // Makes the children of a node Show left closed; false when it has
    // none left to make.
    bool Fill(TreeItem item);
    // The names of the entries at and below the item, in tree order.
    std::vector<std::string> NamesBelow(TreeItem item) const;
    // The item of the first entry in tree order whose name passes, its
    // folders made on the way; 0 when none passes.
    TreeItem Reveal(const std::function<bool(std::string_view)>& passes);
    // The index Show was given; null after Begin.
    const std::shared_ptr<const CEntryIndex>& Index() const { return index; }

    const MPQData::TFileData* GetFileData(TreeItem item) const;
    // Entries in the tree, made or not.
    size_t RecordCount() const { return index ? sequence.size() : records.Size(); }

    // Both read the table of file kinds (archive/FileKinds).
    static SuffixType GetSuffixType(const std::string& suffix);
    static FileType GetFileType(SuffixType type);
    // The text after the last "." of the name; empty without a dot or when
    // the only dot is the first character.
    static std::string SuffixOf(std::string_view name);

private:
    void AddByDirectory(const MPQData::TFileData& record, bool expand);
    void AddByCategory(const MPQData::TFileData& record, bool expand);
    void Index(TreeItem parent, std::string_view text, TreeItem item, uint32_t archive);
    const MPQData::TFileData& Store(TreeItem item, const MPQData::TFileData& record);
    static uint64_t Mix(uint64_t value);
    uint32_t TextHash(TreeItem parent, std::string_view text) const;
    bool SameText(std::string_view a, std::string_view b) const;
    static bool SameFolded(std::string_view a, std::string_view b);
    static std::string Label(const std::string& name, int count);
    // Show's parts: the sequence in the category style's order, and the
    // children of one kind of node.
    void ArrangeByCategory(const std::vector<uint32_t>& places);
    void FillFolder(TreeItem item, uint32_t begin, uint32_t end, uint32_t prefix);
    void FillCategory(TreeItem item, uint32_t begin, uint32_t end);
    TreeItem MakeEntry(TreeItem parent, uint32_t place, std::string_view text);
    TreeItem MakeNode(TreeItem parent, const std::string& text, int kind, uint32_t begin, uint32_t end,
                      uint32_t prefix);
    SuffixType TypeAt(uint32_t place) const;

    CTreeControl* treeCtrl = nullptr;
    std::map<FileType, ItemData_t> categoryNodes;
    std::map<SuffixType, ItemData_t> suffixNodes;
    int style = 1;
    bool foldCase = false;

    TreeItem root = 0;

    // The copies of the records, one per entry item; a deque keeps them (and
    // the names the index below views) in place as it grows.
    std::deque<MPQData::TFileData> store;
    struct RecordSlot_t {
        TreeItem item = 0;
        const MPQData::TFileData* record = nullptr;
        bool Empty() const { return record == nullptr; }
        uint64_t Hash() const { return Mix(item); }
    };
    CProbeTable<RecordSlot_t> records;

    // First child of a node with a given text, so the directory style finds
    // the node a linear search of the children would find. The texts are views
    // into the stored records' names and into dirTexts, so indexing an entry
    // costs no string of its own.
    struct ChildSlot_t {
        TreeItem parent = 0;
        const char* text = nullptr;
        uint32_t length = 0;
        uint32_t hash = 0;
        uint32_t archive = 0;   // of the record that named it, in load order
        TreeItem item = 0;
        bool Empty() const { return text == nullptr; }
        uint64_t Hash() const { return hash; }
    };
    CProbeTable<ChildSlot_t> firstChild;
    std::deque<std::string> dirTexts;

    // What Show keeps: the index, the places of the shown entries in tree
    // order, and for every node made the run of the sequence below it.
    std::shared_ptr<const CEntryIndex> index;
    std::vector<uint32_t> sequence;
    std::vector<uint32_t> categoryBounds;   // category style: each category's run
    struct Span_t {
        uint32_t begin = 0;
        uint32_t end = 0;
        uint32_t prefix = 0;   // folders: length of the folder's path and its separator
        int kind = 0;
        bool filled = false;
        std::vector<TreeItem> children;
    };
    std::unordered_map<TreeItem, Span_t> spans;
    std::unordered_map<TreeItem, uint32_t> entryPlace;
};
