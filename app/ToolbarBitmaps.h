#pragma once
#include <wx/bitmap.h>

// The two tool pictures, 16 x 15 with a 256-colour palette, built into the
// program in place of resources.
namespace ToolbarBitmaps {
wxBitmap Open();
wxBitmap Reload();
}
