#pragma once
#include <string>
#include <vector>

#include "FileBuffer.h"

// Root of the short-lived objects that read one local file or one entry's
// bytes and fill one viewer page. Destruction closes the file and, when
// asked to, deletes it.
class CMPQFileObject {
public:
    enum Kind { KIND_DBC = 0, KIND_BLP = 1, KIND_SOUND = 2, KIND_M2 = 3, KIND_WDB = 4 };

    virtual ~CMPQFileObject();
    CMPQFileObject(const CMPQFileObject&) = delete;
    CMPQFileObject& operator=(const CMPQFileObject&) = delete;

    // Opens the reader on the path; stores path and flag only on success.
    virtual int Open(const std::string& localPath, bool deleteOnClose);
    // Reads the entry's bytes instead of a file; nothing is written or deleted.
    virtual int OpenBytes(const std::string& entryName, std::vector<unsigned char> bytes);
    // Closes the reader and deletes the file when deleteOnClose.
    virtual void Close();

    int kind;
    CFileBuffer reader;
    std::string localPath;
    bool deleteOnClose = false;

protected:
    explicit CMPQFileObject(int kind) : kind(kind) {}
    // The table name definitions are looked up by: the text after the last
    // "/" or "\" of the file's path or the entry's name.
    std::string TableName() const;
};
