/*
 * Turns a file drop into one OpenPath call on the frame; an empty drop is refused.
 */
#include "PathDropTarget.h"

#include "MainFrame.h"
#include "WxText.h"

bool CPathDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths)
{
    if (paths.empty())
        return false;
    frame->OpenPath(WxText::FromWx(paths[0]));
    return true;
}
