#pragma once
#include <string>
#include "Adapter.h"

class CArchiveReceiver;

// Forwards the chunks of a read traversal (archive entry or disk file) to its owner.
class CFileReadAdapter : public CAdapter {
public:
    explicit CFileReadAdapter(CArchiveReceiver* owner) : owner(owner) {}

    void OnBegin(const std::string& name);
    void OnData(const unsigned char* bytes, int length);
    void OnEnd();

private:
    CArchiveReceiver* owner;
};
