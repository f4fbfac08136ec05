#pragma once
#include "MPQFileObject.h"

#include <string>
#include <vector>

class CModelSink;

// Hands a model's archive location to the model page; opens and deletes nothing.
class CMPQM2Object : public CMPQFileObject {
public:
    CMPQM2Object();
    ~CMPQM2Object() override;

    void Attach(CModelSink* modelPanel) { panel = modelPanel; }
    virtual int ShowModel(const std::string& archivePath, const std::string& fileName,
                          const std::string& dataDirectory, bool flagA, bool flagB);

    // A data folder's archives in load order (see CModelSink).
    std::vector<std::string> archiveOrder;
    CModelSink* panel = nullptr;
};
