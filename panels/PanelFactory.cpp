/*
 * Maps a panel type to a newly constructed page under the given parent.
 */
#include "PanelFactory.h"

#include "NotebookBLPPanel.h"
#include "NotebookDBCPanel.h"
#include "NotebookDataPanel.h"
#include "NotebookInfoPanel.h"
#include "NotebookM2Panel.h"
#include "NotebookWDBPanel.h"
#include "NotebookWavePanel.h"

namespace PanelFactory {

CNotebookPanel* Create(PanelType type, wxWindow* parent)
{
    switch (type) {
    case PT_INFO: return new CNotebookInfoPanel(parent);
    case PT_DATA: return new CNotebookDataPanel(parent);
    case PT_DBC: return new CNotebookDBCPanel(parent);
    case PT_BLP: return new CNotebookBLPPanel(parent);
    case PT_WAVE: return new CNotebookWavePanel(parent);
    case PT_M2: return new CNotebookM2Panel(parent);
    case PT_WDB: return new CNotebookWDBPanel(parent);
    // Callers must expect null here. A page is only constructed: the wave page, for one, has null
    // controls until its CreateControls and LayoutControls have run.
    default: return nullptr;
    }
}

} // namespace PanelFactory
