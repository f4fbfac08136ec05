#pragma once
#include <wx/panel.h>

class CUserPrompt;

// The viewer pages; the values key the panel manager's map. Which page
// shows which kind of file is the window's table of pages (app/ViewerRouter).
// The pages of kinds added later have no enumerator of their own: their
// value is CNotebookPanel::KindPage of their kind, past these.
enum PanelType : int {
    PT_INFO = 0,
    PT_DATA = 1,
    PT_DBC = 2,
    PT_BLP = 3,
    PT_WAVE = 4,
    PT_M2 = 5,
    PT_WDB = 6,
};

// Base of the viewer pages: a panel that knows its kind and page title and
// builds its controls in two steps.
class CNotebookPanel : public wxPanel {
public:
    CNotebookPanel(wxWindow* parent, PanelType type, const wxString& title, int image);
    ~CNotebookPanel() override;

    virtual void ShowFileName(const wxString& name);
    virtual int CreateControls() = 0;
    virtual int LayoutControls() = 0;

    int Build();

    // The page title of a kind of file, from its row in the table of kinds.
    static wxString KindTitle(const char* kind);
    // The page value of a kind without an enumerator of its own, from the
    // kind's place in the table of kinds; PT_INFO for an unknown kind.
    static PanelType KindPage(const char* kind);

    PanelType Type() const { return type; }
    const wxString& Title() const { return title; }
    int Image() const { return image; }

    // Where the page's own messages and dialogs go; the main window's prompt.
    void SetPrompt(CUserPrompt* userPrompt) { prompt = userPrompt; }

protected:
    CUserPrompt* Prompt() const { return prompt; }

private:
    PanelType type;
    wxString title;
    int image;
    CUserPrompt* prompt = nullptr;
};
