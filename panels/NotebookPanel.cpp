#include "NotebookPanel.h"

#include "FileKinds.h"
#include "WxText.h"

CNotebookPanel::CNotebookPanel(wxWindow* parent, PanelType type, const wxString& title, int image)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      type(type), title(title), image(image)
{
}

CNotebookPanel::~CNotebookPanel() = default;

wxString CNotebookPanel::KindTitle(const char* kind)
{
    const FileKinds::FileKind_t* row = FileKinds::Find(kind);
    return row && row->title ? WxText::ToWx(row->title) : wxString();
}

PanelType CNotebookPanel::KindPage(const char* kind)
{
    const FileKinds::FileKind_t* row = FileKinds::Find(kind);
    if (row == nullptr)
        return PT_INFO;
    const int first = PT_WDB + 1;
    return static_cast<PanelType>(first + static_cast<int>(row - FileKinds::All().data()));
}

void CNotebookPanel::ShowFileName(const wxString&) {}

int CNotebookPanel::Build()
{
    if (CreateControls() != 0)
        return -1;
    if (LayoutControls() != 0)
        return -1;
    return 0;
}
