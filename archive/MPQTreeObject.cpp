#include "MPQTreeObject.h"

#include <cstdio>
#include <cstring>

#include "FileKinds.h"

bool CMPQTreeObject::SetStyle(bool directory)
{
    const int wanted = directory ? 1 : 0;
    if (style == wanted)
        return false;
    style = wanted;
    return true;
}

std::string CMPQTreeObject::Label(const std::string& name, int count)
{
    char number[16];
    std::snprintf(number, sizeof(number), "(%d)", count);
    return name + number;
}

std::string CMPQTreeObject::SuffixOf(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return std::string();
    return name.substr(dot + 1);
}

CMPQTreeObject::SuffixType CMPQTreeObject::GetSuffixType(const std::string& suffix)
{
    return FileKinds::SuffixType(suffix);
}

CMPQTreeObject::FileType CMPQTreeObject::GetFileType(SuffixType type)
{
    return FileKinds::Category(type);
}

void CMPQTreeObject::Clear()
{
    treeCtrl->DeleteAllItems();
    categoryNodes.clear();
    suffixNodes.clear();
    firstChild.Clear();
    dirTexts.clear();
    records.Clear();
    store.clear();
    root = 0;
}

void CMPQTreeObject::Reserve(size_t entries)
{
    records.Reserve(entries);
    if (style == 1)
        firstChild.Reserve(entries);   // only the directory style looks children up
}

void CMPQTreeObject::Begin(const std::string& archiveName)
{
    Clear();
    root = treeCtrl->AddRoot(archiveName);
    if (style == 1)
        return;
    for (int i = 0; i < FT_COUNT; ++i) {
        ItemData_t node;
        node.name = FileKinds::CategoryLabel(static_cast<FileType>(i));
        node.item = treeCtrl->AppendItem(root, Label(node.name, node.count));
        categoryNodes[static_cast<FileType>(i)] = node;
    }
    treeCtrl->Expand(root);
}

void CMPQTreeObject::Add(const MPQData::TFileData& record, bool expand)
{
    if (style == 1)
        AddByDirectory(record, expand);
    else
        AddByCategory(record, expand);
}

uint64_t CMPQTreeObject::Mix(uint64_t value)
{
    // Item handles are often aligned pointers: spread their bits over the
    // low ones the tables index by.
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    return value ^ (value >> 33);
}

namespace {

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

uint32_t CMPQTreeObject::TextHash(TreeItem parent, std::string_view text) const
{
    if (!foldCase)
        return static_cast<uint32_t>(Mix(std::hash<std::string_view>()(text) ^ parent));
    uint64_t hash = 0xcbf29ce484222325ull;   // FNV-1a over the folded bytes
    for (char c : text)
        hash = (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 0x100000001b3ull;
    return static_cast<uint32_t>(Mix(hash ^ parent));
}

bool CMPQTreeObject::SameText(std::string_view a, std::string_view b) const
{
    if (!foldCase || a.size() != b.size())
        return a == b;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

void CMPQTreeObject::Index(TreeItem parent, std::string_view text, TreeItem item, uint32_t archive)
{
    const uint32_t hash = TextHash(parent, text);
    ChildSlot_t& slot = firstChild.Probe(hash, [&](const ChildSlot_t& s) {
        return s.hash == hash && s.parent == parent && SameText(std::string_view(s.text, s.length), text);
    });
    if (!slot.Empty())
        return;   // keeps the first of equal texts
    slot = ChildSlot_t{parent, text.data(), static_cast<uint32_t>(text.size()), hash, archive, item};
    firstChild.Filled();
}

const MPQData::TFileData& CMPQTreeObject::Store(TreeItem item, const MPQData::TFileData& record)
{
    const MPQData::TFileData* stored = &store.emplace_back(record);
    RecordSlot_t& slot = records.Probe(Mix(item), [&](const RecordSlot_t& s) { return s.item == item; });
    const bool added = slot.Empty();
    slot = RecordSlot_t{item, stored};   // an item given twice keeps its latest record
    if (added)
        records.Filled();
    return *stored;
}

void CMPQTreeObject::AddByDirectory(const MPQData::TFileData& record, bool expand)
{
    TreeItem current = root;
    const std::string_view name = record.name;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('\\', start);
        if (slash == std::string_view::npos)
            break;
        const std::string_view component = name.substr(start, slash - start);
        const uint32_t hash = TextHash(current, component);
        ChildSlot_t& found = firstChild.Probe(hash, [&](const ChildSlot_t& slot) {
            return slot.hash == hash && slot.parent == current && SameText(std::string_view(slot.text, slot.length), component);
        });
        if (!found.Empty()) {
            if (record.archive < found.archive && std::string_view(found.text, found.length) != component) {
                // An earlier archive spells the folder: its spelling names it.
                const std::string& text = dirTexts.emplace_back(component);
                treeCtrl->SetItemText(found.item, text);
                found.text = text.data();
                found.archive = record.archive;
            }
            current = found.item;
        } else {
            const std::string& text = dirTexts.emplace_back(component);
            const TreeItem created = treeCtrl->AppendItem(current, text);
            Index(current, text, created, record.archive);
            current = created;
        }
        start = slash + 1;
    }
    const TreeItem item = treeCtrl->AppendItem(current, record.name.substr(start));
    if (expand) {
        treeCtrl->Expand(current);
        treeCtrl->Update();
    }
    // The stored copy's name outlives the index entry that views it.
    const std::string& stored = Store(item, record).name;
    Index(current, std::string_view(stored).substr(start), item, record.archive);
}

void CMPQTreeObject::AddByCategory(const MPQData::TFileData& record, bool expand)
{
    const std::string suffix = SuffixOf(record.name);
    const SuffixType type = GetSuffixType(suffix);
    TreeItem parent = 0;

    auto node = suffixNodes.find(type);
    if (node == suffixNodes.end()) {
        ItemData_t& category = categoryNodes[GetFileType(type)];
        category.count += 1;
        treeCtrl->SetItemText(category.item, Label(category.name, category.count));
        if (type == ST_UNKNOWN) {
            parent = category.item;
        } else {
            ItemData_t created;
            created.name = suffix;
            created.item = treeCtrl->AppendItem(category.item, Label(created.name, created.count));
            node = suffixNodes.emplace(type, created).first;
        }
    }
    if (parent == 0) {
        ItemData_t& suffixNode = node->second;
        suffixNode.count += 1;
        treeCtrl->SetItemText(suffixNode.item, Label(suffixNode.name, suffixNode.count));
        treeCtrl->Update();
        parent = suffixNode.item;
    }
    const TreeItem item = treeCtrl->AppendItem(parent, record.name);
    if (expand) {
        treeCtrl->Expand(parent);
        treeCtrl->Update();
    }
    Store(item, record);
}

void CMPQTreeObject::End()
{
    treeCtrl->SetItemText(root, Label(treeCtrl->GetItemText(root), static_cast<int>(records.Size())));
    treeCtrl->Expand(root);
}

const MPQData::TFileData* CMPQTreeObject::GetFileData(TreeItem item) const
{
    const RecordSlot_t* found = records.Find(Mix(item), [&](const RecordSlot_t& slot) { return slot.item == item; });
    return found ? found->record : nullptr;
}
