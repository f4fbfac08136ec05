#pragma once
#include <cstddef>
#include <cstdint>

// Walks one table file the fuzz input gives into the streaming text writer,
// as "vellum table" does: the first byte picks the table name (and so its
// definition) and the text format, the rest is the file.
int FuzzTableWalk(bool dbc, const uint8_t* data, size_t size);
