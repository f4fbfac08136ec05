#include "wxVellumApp.h"

#include <wx/image.h>

#include "MainFrame.h"

bool CwxVellumApp::OnInit()
{
    auto* frame = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    frame->Show(true);
    wxInitAllImageHandlers();
    SetTopWindow(frame);
    if (argc > 1)
        frame->LoadArchive(argv[1], frame->Mask());
    return true;
}
