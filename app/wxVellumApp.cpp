#include "wxVellumApp.h"

#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/window.h>

#include <csignal>
#include <string>
#include <vector>

#include "MainFrame.h"
#include "ProgramFolders.h"
#include "WxText.h"

namespace {

// Asked to end (at logout, or by kill), the window closes as by File > Exit,
// so the settings are written and the cache emptied. Called from the event
// loop, not inside the signal.
void CloseOnSignal(int)
{
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Close(true);
    // The window's deletion waits for an idle time that may not come; the
    // toolkit deletes what is left when the loop ends.
    wxTheApp->ExitMainLoop();
}

} // namespace

bool CwxVellumApp::OnInit()
{
    SetSignalHandler(SIGTERM, CloseOnSignal);
    SetSignalHandler(SIGINT, CloseOnSignal);
    SetSignalHandler(SIGHUP, CloseOnSignal);

    // Settings live in one XDG file, beside the definition files a user may
    // put in the same folder.
    CProgramFolders folders;
    std::string error;
    folders.PrepareConfig(error);   // without it the settings last one run
    const wxString settings = WxText::ToWx(folders.ConfigFolder() + "/wxVellum.conf");
    delete wxConfigBase::Set(new wxFileConfig(wxT("wxVellum"), wxEmptyString, settings, wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE));

    auto* frame = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    frame->Show(true);
    wxInitAllImageHandlers();
    SetTopWindow(frame);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(WxText::FromWx(argv[i]));
    frame->OpenCommandLine(args);
    return true;
}

int CwxVellumApp::OnExit()
{
    delete wxConfigBase::Set(nullptr);   // written out
    return wxApp::OnExit();
}
