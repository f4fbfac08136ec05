#pragma once
#include "NotebookPanel.h"

class wxWindow;

// Makes the panel class of each kind; none for a value outside the kinds.
namespace PanelFactory {
CNotebookPanel* Create(PanelType type, wxWindow* parent);
}
