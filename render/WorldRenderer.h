#pragma once
#include <memory>
#include <string>
#include <vector>

#include "GlProgram.h"
#include "WorldDrawList.h"

class COrbitCamera;

// Draws a world draw list with OpenGL 3.3 core: each mesh once per frame
// for all its instances (instanced drawing: a tile with hundreds of copies
// of a tree sends the tree once), the terrain with up to four texture layers
// per chunk blended by the chunk's alpha maps, lit from above. Every call
// but the constructor and destructor needs the context current that Init
// ran in; Release frees what it holds there.
class CWorldRenderer {
public:
    struct DrawOptions_t {
        bool textures = true;      // false: plain colours
        bool wireframe = false;
        bool grid = false;         // a ground grid under everything
        float background[4] = {0, 0, 0, 1};
        std::vector<bool> hiddenGroups;   // by building group; missing entries are shown
    };
    // What the last Draw sent.
    struct FrameCounts_t {
        unsigned drawCalls = 0;
        unsigned instances = 0;
        unsigned long long triangles = 0;
    };

    CWorldRenderer();
    ~CWorldRenderer();
    CWorldRenderer(const CWorldRenderer&) = delete;
    CWorldRenderer& operator=(const CWorldRenderer&) = delete;

    // Builds the shaders; false with the reason when the context is not
    // OpenGL 3.3 or later.
    bool Init(std::string& error);
    void Release();

    // Copies the list's buffers and pictures to the GL; the list is not kept.
    void SetList(const CWorldDrawList& list);
    void ClearList();

    void Draw(const COrbitCamera& camera, int width, int height, const DrawOptions_t& options);
    const FrameCounts_t& LastFrame() const { return counts; }

private:
    struct Gl_t;

    std::unique_ptr<Gl_t> gl;
    CGlProgram meshes;
    CGlProgram terrain;
    CGlProgram lines;
    FrameCounts_t counts;
};
