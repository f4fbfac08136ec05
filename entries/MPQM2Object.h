#pragma once
#include "MPQFileObject.h"

#include <memory>
#include <string>

class CClientViews;
class CEntrySource;
class CModelSink;
struct LayoutSource_t;

// Hands a model's archive location to the model page; opens and deletes nothing.
class CMPQM2Object : public CMPQFileObject {
public:
    CMPQM2Object();
    ~CMPQM2Object() override;

    void Attach(CModelSink* modelPanel) { panel = modelPanel; }
    virtual int ShowModel(const std::string& archivePath, const std::string& fileName,
                          const std::string& dataDirectory, bool flagA, bool flagB);

    // An open data folder's merged view (see CModelSink).
    std::shared_ptr<CEntrySource> openView;
    // The client folder's merged view (see CModelSink); outlives the page.
    CClientViews* clientViews = nullptr;
    // The window's table layouts (see CModelSink); outlive the page.
    const LayoutSource_t* layouts = nullptr;
    CModelSink* panel = nullptr;
};
