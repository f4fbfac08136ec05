#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "MPQTreeObject.h"

// The one table of the kinds of file the programs know: the suffixes each
// claims, how the first bytes decide where kinds share a suffix, the tree
// category its entries go under, and the title of the page that shows it.
// The tree, the category view and the window's pages all read it; the window
// keys its pages by a row's id.
namespace FileKinds {

// Whether the first bytes of a file are of the kind; null in a row: the
// suffix alone decides.
using BytesTest = bool (*)(const unsigned char* bytes, size_t size);

struct FileKind_t {
    const char* id;                     // keys the window's page of the kind
    std::vector<std::string> suffixes;  // lower-case, in the order the tree numbers them
    BytesTest bytes;
    CMPQTreeObject::FileType category;
    const char* title;                  // the page's title; null: no page shows the kind
};

// Every row, in the order the tree numbers their suffixes.
const std::vector<FileKind_t>& All();

// The row of that id; null when none has it.
const FileKind_t* Find(const std::string& id);

// The row that claims the suffix (any letter case) and, where rows share it,
// whose test the first bytes pass; null when none does. Rows with a test
// need the bytes: without them (size 0) only a row without a test answers.
const FileKind_t* ForSuffix(const std::string& suffix, const unsigned char* bytes = nullptr, size_t size = 0);
// Whether the kind of a file with that suffix depends on its first bytes.
bool NeedsBytes(const std::string& suffix);
// How many first bytes the tests of the rows read at most.
constexpr size_t HeadSize = 64;

// The tree's number of a suffix (CMPQTreeObject::SuffixType): its place in
// the rows' suffixes, past the numbers kept for no suffix; ST_UNKNOWN when no
// row claims it.
CMPQTreeObject::SuffixType SuffixType(const std::string& suffix);
// The category of a suffix number.
CMPQTreeObject::FileType Category(CMPQTreeObject::SuffixType type);
// The label of a tree category ("World", "Graphics/Models", ...).
const char* CategoryLabel(CMPQTreeObject::FileType category);

} // namespace FileKinds
