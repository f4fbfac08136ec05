/*
 * Holds two pictures as XPM text and builds a new wxBitmap from one of them at each call. The
 * first string of an array gives width, height, number of colours and characters per pixel: "16 15
 * 5 1" means five colour lines, then fifteen rows of sixteen characters. When a picture is edited,
 * these numbers must still match the strings below them.
 */
#include "ToolbarBitmaps.h"

namespace {

// A folder opening to the right.
const char* const OpenXpm[] = {
    "16 15 5 1",
    "  c None",
    ". c #000000",
    "+ c #FFFF00",
    "@ c #C0C000",
    "# c #FFFFFF",
    "                ",
    "          ...   ",
    "         .   . .",
    "              ..",
    " ...         ...",
    ".###.......     ",
    ".#+#+#+#+#.     ",
    ".+#+#+#+#+.     ",
    ".#+#+#..........",
    ".+#+#.@@@@@@@@@.",
    ".#+#.@@@@@@@@@. ",
    ".+#.@@@@@@@@@.  ",
    ".#.@@@@@@@@@.   ",
    "..@@@@@@@@@.    ",
    "...........     ",
};

// Two arrows chasing each other round.
const char* const ReloadXpm[] = {
    "16 15 3 1",
    "  c None",
    ". c #000080",
    "+ c #3060E0",
    "                ",
    "      .....     ",
    "    ..+++++..   ",
    "   .++.....++.  ",
    "  .+..     .+.. ",
    "  .+.      ....+",
    " .+.         ...",
    " .+.            ",
    "...         .+. ",
    "+....      .+.  ",
    " ..+.     ..+.  ",
    "  .++.....++.   ",
    "   ..+++++..    ",
    "     .....      ",
    "                ",
};

} // namespace

namespace ToolbarBitmaps {

wxBitmap Open()
{
    return wxBitmap(OpenXpm);
}

wxBitmap Reload()
{
    return wxBitmap(ReloadXpm);
}

} // namespace ToolbarBitmaps
