#pragma once
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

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

    enum SuffixType {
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

    void Begin(const std::string& archiveName);
    void Add(const MPQData::TFileData& record, bool expand);
    void End();

    const MPQData::TFileData* GetFileData(TreeItem item) const;
    size_t RecordCount() const { return records.size(); }

    static SuffixType GetSuffixType(const std::string& suffix);
    static FileType GetFileType(SuffixType type);
    static const char* FileTypeLabel(FileType type);
    // The text after the last "." of the name; empty without a dot or when
    // the only dot is the first character.
    static std::string SuffixOf(const std::string& name);

private:
    void AddByDirectory(const MPQData::TFileData& record, bool expand);
    void AddByCategory(const MPQData::TFileData& record, bool expand);
    void Index(TreeItem parent, std::string_view text, TreeItem item);
    static std::string Label(const std::string& name, int count);

    CTreeControl* treeCtrl = nullptr;
    std::map<FileType, ItemData_t> categoryNodes;
    std::map<SuffixType, ItemData_t> suffixNodes;
    std::unordered_map<TreeItem, MPQData::TFileData> records;
    int style = 1;

    TreeItem root = 0;
    // First child of a node with a given text, so the directory style finds
    // the node a linear search of the children would find. The texts are views
    // into the stored records' names and into dirTexts, so indexing an entry
    // costs no string of its own.
    struct ChildKey_t {
        TreeItem parent;
        std::string_view text;
        bool operator==(const ChildKey_t& other) const { return parent == other.parent && text == other.text; }
    };
    struct ChildKeyHash {
        size_t operator()(const ChildKey_t& key) const
        {
            return std::hash<std::string_view>()(key.text) ^ (std::hash<TreeItem>()(key.parent) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<ChildKey_t, TreeItem, ChildKeyHash> firstChild;
    std::deque<std::string> dirTexts;
};
