#pragma once
#include <wx/app.h>

// The application object: creates and shows the main window; an archive
// named on the command line is opened as the "Open" tool would, and an
// entry named after it shown as a double click in the tree would.
class CwxVellumApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};
