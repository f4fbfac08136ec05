#pragma once
#include "MediaSinks.h"
#include "NotebookPanel.h"

class wxStaticBox;
class wxStaticText;

// The "BLP" page: a converted texture at its natural size in a scrolled
// area under the name strip; its context menu saves the picture as PNG.
class CNotebookBLPPanel : public CNotebookPanel, public CImageSink {
public:
    enum { ID_CANVAS = 1104, ID_SAVE_TO = 1112 };

    class CScrolledBitmapCanvas;

    explicit CNotebookBLPPanel(wxWindow* parent);
    ~CNotebookBLPPanel() override;

    void ShowFileName(const wxString& name) override;
    int CreateControls() override;
    int LayoutControls() override;

    // Shows the PNG file; 0 when it is shown, -1 when it cannot be loaded.
    int LoadImage(const std::string& pngPath) override;

    // For tests.
    CScrolledBitmapCanvas* Canvas() const { return canvas; }
    wxString NameLabel() const;

private:
    wxStaticBox* nameBox = nullptr;
    wxStaticText* nameLabel = nullptr;
    CScrolledBitmapCanvas* canvas = nullptr;
};
