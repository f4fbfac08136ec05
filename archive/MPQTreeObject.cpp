#include "MPQTreeObject.h"

#include <algorithm>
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

std::string CMPQTreeObject::SuffixOf(std::string_view name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::string();
    return std::string(name.substr(dot + 1));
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
    index.reset();
    sequence.clear();
    spans.clear();
    entryPlace.clear();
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

bool CMPQTreeObject::SameFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool CMPQTreeObject::SameText(std::string_view a, std::string_view b) const
{
    return foldCase ? SameFolded(a, b) : a == b;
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

namespace {

enum NodeKind { NK_FOLDER, NK_CATEGORY, NK_SUFFIX, NK_ROOT };

} // namespace

CMPQTreeObject::SuffixType CMPQTreeObject::TypeAt(uint32_t place) const
{
    return GetSuffixType(SuffixOf(index->Name(sequence[place])));
}

TreeItem CMPQTreeObject::MakeEntry(TreeItem parent, uint32_t place, std::string_view text)
{
    const TreeItem item = treeCtrl->AppendItem(parent, std::string(text));
    Store(item, index->Record(sequence[place]));
    entryPlace[item] = place;
    spans[parent].children.push_back(item);
    return item;
}

TreeItem CMPQTreeObject::MakeNode(TreeItem parent, const std::string& text, int kind, uint32_t begin, uint32_t end,
                                  uint32_t prefix)
{
    const TreeItem item = parent == 0 ? treeCtrl->AddRoot(text) : treeCtrl->AppendItem(parent, text);
    Span_t& span = spans[item];
    span.begin = begin;
    span.end = end;
    span.prefix = prefix;
    span.kind = kind;
    if (parent != 0)
        spans[parent].children.push_back(item);
    if (begin < end)
        treeCtrl->MarkHasChildren(item);
    return item;
}

void CMPQTreeObject::Show(std::shared_ptr<const CEntryIndex> entries, const std::string& mask,
                          const std::string& archiveName)
{
    Clear();
    index = std::move(entries);
    const std::vector<uint32_t> places = index->Matching(mask);
    const uint32_t count = static_cast<uint32_t>(places.size());
    // As a scan that matched nothing leaves it: the root without a count.
    const std::string rootText = count == 0 ? archiveName : Label(archiveName, static_cast<int>(count));
    if (style == 1) {
        sequence = places;
        root = MakeNode(0, rootText, NK_FOLDER, 0, count, 0);
        Fill(root);
    } else {
        ArrangeByCategory(places);
        root = MakeNode(0, rootText, NK_ROOT, 0, count, 0);
        Fill(root);
        // The suffix nodes are few: made at once, as Begin/Add make them.
        for (const TreeItem category : std::vector<TreeItem>(spans[root].children))
            Fill(category);
    }
    treeCtrl->Expand(root);
}

void CMPQTreeObject::ArrangeByCategory(const std::vector<uint32_t>& places)
{
    // A category's children in the order they first appear: a suffix's node
    // (all its entries), or an entry of no known suffix on its own.
    std::unordered_map<int, std::vector<uint32_t>> byType;
    std::vector<std::vector<int64_t>> children(FT_COUNT);   // suffix type, or -1 - place
    for (const uint32_t place : places) {
        const SuffixType type = GetSuffixType(SuffixOf(index->Name(place)));
        std::vector<int64_t>& list = children[GetFileType(type)];
        if (type == ST_UNKNOWN) {
            list.push_back(-1 - static_cast<int64_t>(place));
            continue;
        }
        std::vector<uint32_t>& same = byType[type];
        if (same.empty())
            list.push_back(type);
        same.push_back(place);
    }
    sequence.clear();
    sequence.reserve(places.size());
    categoryBounds.assign(FT_COUNT + 1, 0);
    for (int category = 0; category < FT_COUNT; ++category) {
        categoryBounds[category] = static_cast<uint32_t>(sequence.size());
        for (const int64_t child : children[category]) {
            if (child < 0)
                sequence.push_back(static_cast<uint32_t>(-1 - child));
            else
                sequence.insert(sequence.end(), byType[static_cast<int>(child)].begin(),
                                byType[static_cast<int>(child)].end());
        }
    }
    categoryBounds[FT_COUNT] = static_cast<uint32_t>(sequence.size());
}

bool CMPQTreeObject::Fill(TreeItem item)
{
    auto found = spans.find(item);
    if (found == spans.end() || found->second.filled)
        return false;
    found->second.filled = true;
    const Span_t span = found->second;
    if (span.begin >= span.end && span.kind != NK_ROOT)
        return false;
    switch (span.kind) {
    case NK_FOLDER:
        FillFolder(item, span.begin, span.end, span.prefix);
        break;
    case NK_CATEGORY:
        FillCategory(item, span.begin, span.end);
        break;
    case NK_SUFFIX:
        for (uint32_t place = span.begin; place < span.end; ++place)
            MakeEntry(item, place, index->Name(sequence[place]));
        break;
    case NK_ROOT:
        for (int category = 0; category < FT_COUNT; ++category) {
            const uint32_t begin = categoryBounds[category], end = categoryBounds[category + 1];
            // Its count: the suffixes and the entries of no known suffix below it.
            int children = 0;
            for (uint32_t place = begin; place < end;) {
                const SuffixType type = TypeAt(place);
                ++children;
                ++place;
                if (type != ST_UNKNOWN)
                    while (place < end && TypeAt(place) == type)
                        ++place;
            }
            MakeNode(item, Label(FileKinds::CategoryLabel(static_cast<FileType>(category)), children), NK_CATEGORY,
                     begin, end, 0);
        }
        break;
    }
    return true;
}

void CMPQTreeObject::FillCategory(TreeItem item, uint32_t begin, uint32_t end)
{
    for (uint32_t place = begin; place < end;) {
        const SuffixType type = TypeAt(place);
        if (type == ST_UNKNOWN) {
            MakeEntry(item, place, index->Name(sequence[place]));
            ++place;
            continue;
        }
        uint32_t last = place + 1;
        while (last < end && TypeAt(last) == type)
            ++last;
        const std::string suffix = SuffixOf(index->Name(sequence[place]));
        MakeNode(item, Label(suffix, static_cast<int>(last - place)), NK_SUFFIX, place, last, 0);
        place = last;
    }
}

void CMPQTreeObject::FillFolder(TreeItem item, uint32_t begin, uint32_t end, uint32_t prefix)
{
    const bool fold = index->Folded();
    const auto same = [fold](std::string_view a, std::string_view b) { return fold ? SameFolded(a, b) : a == b; };
    // Entries made here, so that one whose name is also a folder's serves
    // as that folder (a shorter name sorts first, but "data.txt" may come
    // between "data" and "data\x").
    std::vector<std::pair<std::string_view, TreeItem>> made;
    for (uint32_t place = begin; place < end;) {
        const std::string_view name = index->Name(sequence[place]);
        const size_t slash = name.find('\\', prefix);
        if (slash == std::string_view::npos) {
            const std::string_view text = name.substr(prefix);
            made.emplace_back(text, MakeEntry(item, place, text));
            ++place;
            continue;
        }
        // The index keeps a folder's entries together; a data folder's
        // spellings of it are one folder, named by the earliest archive.
        const std::string_view component = name.substr(prefix, slash - prefix);
        uint32_t namer = place;
        uint32_t last = place + 1;
        for (; last < end; ++last) {
            const std::string_view other = index->Name(sequence[last]);
            if (other.size() <= slash || other[slash] != '\\' || !same(other.substr(prefix, slash - prefix), component))
                break;
            if (index->Archive(sequence[last]) < index->Archive(sequence[namer]))
                namer = last;
        }
        const auto entry = std::find_if(made.begin(), made.end(), [&](const auto& m) { return same(m.first, component); });
        if (entry != made.end()) {
            Span_t& span = spans[entry->second];
            span = Span_t{place, last, static_cast<uint32_t>(slash + 1), NK_FOLDER, false, {}};
            treeCtrl->MarkHasChildren(entry->second);
        } else {
            const std::string text(index->Name(sequence[namer]).substr(prefix, slash - prefix));
            MakeNode(item, text, NK_FOLDER, place, last, static_cast<uint32_t>(slash + 1));
        }
        place = last;
    }
}

std::vector<std::string> CMPQTreeObject::NamesBelow(TreeItem item) const
{
    std::vector<std::string> names;
    if (!index)
        return names;
    const auto entry = entryPlace.find(item);
    if (entry != entryPlace.end())
        names.emplace_back(index->Name(sequence[entry->second]));
    const auto span = spans.find(item);
    if (span == spans.end())
        return names;
    names.reserve(names.size() + span->second.end - span->second.begin);
    for (uint32_t place = span->second.begin; place < span->second.end; ++place)
        names.emplace_back(index->Name(sequence[place]));
    return names;
}

TreeItem CMPQTreeObject::Reveal(const std::function<bool(std::string_view)>& passes)
{
    if (!index)
        return 0;
    uint32_t place = 0;
    while (place < sequence.size() && !passes(index->Name(sequence[place])))
        ++place;
    if (place == sequence.size())
        return 0;
    TreeItem node = root;
    for (;;) {
        Fill(node);
        TreeItem next = 0;
        for (const TreeItem child : spans.at(node).children) {
            const auto entry = entryPlace.find(child);
            if (entry != entryPlace.end() && entry->second == place)
                return child;
            const auto span = spans.find(child);
            if (span != spans.end() && span->second.begin <= place && place < span->second.end) {
                next = child;
                break;
            }
        }
        if (next == 0)
            return 0;
        node = next;
    }
}
