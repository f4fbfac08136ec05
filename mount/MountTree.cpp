#include "MountTree.h"

CMountTree::CMountTree()
{
    Node_t root;
    root.folder = true;
    nodes.push_back(root);
    byPath.emplace(std::string(), Root);
}

std::string CMountTree::Folded(const std::string& text)
{
    // The archives fold ASCII letters only; so does the look-up here.
    std::string folded = text;
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool CMountTree::Add(const std::string& entry, uint64_t size, std::string& why)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : entry) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (part.empty()) {
        why = "the name ends in a separator or is empty";
        return false;
    }
    parts.push_back(part);
    for (const std::string& p : parts) {
        if (p == "." || p == "..") {
            why = "the name has a \".\" or \"..\" part";
            return false;
        }
    }

    uint32_t parent = Root;
    std::string key;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (!key.empty())
            key += '/';
        key += Folded(parts[i]);
        auto found = byPath.find(key);
        if (found != byPath.end()) {
            const Node_t& existing = nodes[found->second];
            if (last) {
                // The archives hash names without regard to case: a second
                // spelling names the same entry.
                why = existing.folder ? "a folder has the same name" : "another entry has the same name";
                return false;
            }
            if (!existing.folder) {
                why = "a file has the name of one of its folders";
                return false;
            }
            parent = found->second;
            continue;
        }
        Node_t node;
        node.name = parts[i];
        node.folder = !last;
        if (last) {
            node.entry = entry;
            node.size = size;
            ++files;
        }
        const uint32_t index = static_cast<uint32_t>(nodes.size());
        nodes.push_back(std::move(node));
        nodes[parent].children.push_back(index);
        byPath.emplace(key, index);
        parent = index;
    }
    return true;
}

const CMountTree::Node_t* CMountTree::Find(const std::string& path) const
{
    std::string key = path;
    while (!key.empty() && key.front() == '/')
        key.erase(key.begin());
    auto found = byPath.find(Folded(key));
    return found == byPath.end() ? nullptr : &nodes[found->second];
}
