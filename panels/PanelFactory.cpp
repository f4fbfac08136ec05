#include "PanelFactory.h"

#include "NotebookDataPanel.h"
#include "NotebookInfoPanel.h"

namespace PanelFactory {

CNotebookPanel* Create(PanelType type, wxWindow* parent)
{
    switch (type) {
    case PT_INFO: return new CNotebookInfoPanel(parent);
    case PT_DATA: return new CNotebookDataPanel(parent);
    default: return nullptr;
    }
}

} // namespace PanelFactory
