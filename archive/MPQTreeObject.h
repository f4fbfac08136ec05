#pragma once
#include <deque>
#include <map>
#include <string>
#include <string_view>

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

    const MPQData::TFileData* GetFileData(TreeItem item) const;
    size_t RecordCount() const { return records.Size(); }

    // Both read the table of file kinds (archive/FileKinds).
    static SuffixType GetSuffixType(const std::string& suffix);
    static FileType GetFileType(SuffixType type);
    // The text after the last "." of the name; empty without a dot or when
    // the only dot is the first character.
    static std::string SuffixOf(const std::string& name);

private:
    void AddByDirectory(const MPQData::TFileData& record, bool expand);
    void AddByCategory(const MPQData::TFileData& record, bool expand);
    void Index(TreeItem parent, std::string_view text, TreeItem item, uint32_t archive);
    const MPQData::TFileData& Store(TreeItem item, const MPQData::TFileData& record);
    static uint64_t Mix(uint64_t value);
    uint32_t TextHash(TreeItem parent, std::string_view text) const;
    bool SameText(std::string_view a, std::string_view b) const;
    static std::string Label(const std::string& name, int count);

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
};
