#include "MPQM2Object.h"

#include "MediaSinks.h"

CMPQM2Object::CMPQM2Object() : CMPQFileObject(KIND_M2) {}

CMPQM2Object::~CMPQM2Object() = default;

int CMPQM2Object::ShowModel(const std::string& archivePath, const std::string& fileName,
                            const std::string& dataDirectory, bool flagA, bool flagB)
{
    if (panel == nullptr)
        return -1;
    panel->SetEntrySource(openView);
    panel->SetClientViews(clientViews);
    panel->SetLayouts(layouts);
    return panel->OpenModel(archivePath, fileName, dataDirectory, flagA, flagB);
}
