#pragma once
#include "CliSupport.h"
#include "ThumbnailRenderer.h"

#include <string>

namespace Cli {

// Whether an entry is a building (.wmo) or a terrain tile (.adt), drawn by RenderWorld.
bool IsWorldEntry(const std::string& entry);

// Draws a building (with its doodad set 0) or a tile (with its placed models
// and buildings) into a PNG picture as 'vellum render' draws a model; its
// files come from archivePath. The exit code, after the error line if any.
int RenderWorld(const std::string& archivePath, const std::string& entry, const std::string& out,
                const CThumbnailRenderer::View_t& view, const CArgs& parsed);

} // namespace Cli
