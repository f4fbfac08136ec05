#pragma once
#include <string>
#include <utility>
#include <vector>

// A linked GLSL program. Needs a current context for every call but the
// constructor and destructor; Release frees it while the context is.
class CGlProgram {
public:
    CGlProgram() = default;
    CGlProgram(const CGlProgram&) = delete;
    CGlProgram& operator=(const CGlProgram&) = delete;

    // Compiles and links; attributes are bound to the locations given.
    // false with the compiler's or linker's log in error.
    bool Build(const char* vertexSource, const char* fragmentSource,
               const std::vector<std::pair<unsigned, const char*>>& attributes, std::string& error);
    void Release();

    unsigned Id() const { return program; }
    int Uniform(const char* name) const;

private:
    unsigned program = 0;
};
