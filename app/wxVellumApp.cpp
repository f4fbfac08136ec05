#include "wxVellumApp.h"

#include <wx/image.h>

#include "MainFrame.h"
#include "WxText.h"

bool CwxVellumApp::OnInit()
{
    auto* frame = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    frame->Show(true);
    wxInitAllImageHandlers();
    SetTopWindow(frame);
    // wxVellum ARCHIVE [ENTRY]: the entry is shown as a double click in
    // the tree would show it.
    if (argc > 1 && frame->LoadArchive(argv[1], frame->Mask()) == 0 && argc > 2)
        frame->ShowEntry(WxText::FromWx(argv[2]));
    return true;
}
