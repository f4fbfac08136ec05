#pragma once
#include "MPQFileObject.h"

class CUserPrompt;

// What the DBC and WDB objects share: a header read first and shown in the
// grid page the object is attached to.
template <class Header, class Sink>
class CMPQTableObject : public CMPQFileObject {
public:
    void Attach(Sink* gridPanel) { panel = gridPanel; }

    // Reads the header at the start of the file into the page; without a
    // page it reads nothing.
    int ShowHeader()
    {
        if (panel == nullptr)
            return 0;
        if (header.Read(reader) != 0)
            return -1;
        panel->SetHeader(header);
        return 0;
    }

    Header header;
    Sink* panel = nullptr;

protected:
    // Messages go to prompt; without one they are dropped.
    CMPQTableObject(int kind, CUserPrompt* prompt) : CMPQFileObject(kind), prompt(prompt) {}

    CUserPrompt* prompt;
};
