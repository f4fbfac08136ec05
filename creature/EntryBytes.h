#pragma once
#include <functional>
#include <string>
#include <vector>

// How the creature readers get at the client's files: an entry's bytes by its
// archive name ("DBFilesClient\\AnimationData.dbc"); 0 with the bytes, or -1
// when there is no such entry or it cannot be read.
using EntryBytes_f = std::function<int(const std::string& name, std::vector<unsigned char>& bytes)>;
