/*
 * Draws a world list with OpenGL: terrain chunks, instanced meshes and a ground grid, each with
 * its own shader program. Init comes first, as it builds the programs and finds their uniforms;
 * SetList then copies a list into buffers and textures, replacing the one before, and Draw can run
 * from those any number of times without the list. The GL names of the uploaded list live in Gl_t,
 * which ClearList empties. These calls need the GL context to be current.
 */
#include "WorldRenderer.h"

#include "OrbitCamera.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace {

// These numbers tie the shaders' inputs to the vertex arrays. The transform comes last because a
// mat4 input takes four slots in a row, here 3 to 6.
enum : GLuint { PositionAttribute = 0, NormalAttribute = 1, TexCoordAttribute = 2, TransformAttribute = 3 };

// The transform places a point in the world before the camera's matrix projects it. Its mat3 part
// leaves out the translation, so normals are turned and scaled but not shifted; the fragment
// shader brings their length back to 1.
const char* const MeshVertexShader = R"(#version 330 core
in vec3 position;
in vec3 normal;
in vec2 texCoord;
in mat4 transform;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec2 uv;
void main()
{
    gl_Position = viewProjection * transform * vec4(position, 1.0);
    worldNormal = mat3(transform) * normal;
    uv = texCoord;
}
)";

const char* const MeshFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec2 uv;
uniform sampler2D picture;
uniform bool textured;
uniform bool alphaKey;
uniform vec3 plainColour;
uniform vec3 lightDirection;
out vec4 colour;
void main()
{
    vec4 base = textured ? texture(picture, uv) : vec4(plainColour, 1.0);
    if (alphaKey && base.a < 0.5)
        discard;
    float size = length(worldNormal);
    vec3 n = size > 1e-6 ? worldNormal / size : vec3(0.0, 0.0, 1.0);
    if (!gl_FrontFacing)
        n = -n;
    colour = vec4(base.rgb * min(1.0, 0.45 + 0.55 * max(dot(n, lightDirection), 0.0)), 1.0);
}
)";

// Terrain points are in world coordinates already, so there is no transform here. The fragment
// shader reads the alpha map at uv and the layers at uv * 8: where uv runs from 0 to 1, a layer
// repeats eight times under one alpha map.
const char* const TerrainVertexShader = R"(#version 330 core
in vec3 position;
in vec3 normal;
in vec2 texCoord;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec2 uv;
void main()
{
    gl_Position = viewProjection * vec4(position, 1.0);
    worldNormal = normal;
    uv = texCoord;
}
)";

// Layer 0 is the ground; layers 1 to 3 lie over it as much as their alpha
// maps (R, G, B of one picture) say. A layer without a picture adds a tint,
// so the blending stays visible.
const char* const TerrainFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec2 uv;
uniform sampler2D layer0;
uniform sampler2D layer1;
uniform sampler2D layer2;
uniform sampler2D layer3;
uniform sampler2D alphaMap;
uniform int layerCount;
uniform ivec4 hasPicture;
uniform bool hasAlpha;
uniform bool textured;
uniform vec3 lightDirection;
out vec4 colour;
const vec3 tints[4] = vec3[4](vec3(0.55, 0.5, 0.4), vec3(0.35, 0.6, 0.3), vec3(0.6, 0.6, 0.6), vec3(0.7, 0.65, 0.45));
vec3 Layer(int i, sampler2D picture)
{
    return textured && hasPicture[i] != 0 ? texture(picture, uv * 8.0).rgb : tints[i];
}
void main()
{
    vec3 base = Layer(0, layer0);
    vec3 a = hasAlpha ? texture(alphaMap, uv).rgb : vec3(0.0);
    if (layerCount > 1)
        base = mix(base, Layer(1, layer1), a.r);
    if (layerCount > 2)
        base = mix(base, Layer(2, layer2), a.g);
    if (layerCount > 3)
        base = mix(base, Layer(3, layer3), a.b);
    vec3 n = normalize(worldNormal);
    colour = vec4(base * min(1.0, 0.45 + 0.55 * max(dot(n, lightDirection), 0.0)), 1.0);
}
)";

const char* const LineVertexShader = R"(#version 330 core
in vec3 position;
uniform mat4 viewProjection;
void main()
{
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

const char* const LineFragmentShader = R"(#version 330 core
uniform vec4 lineColour;
out vec4 colour;
void main()
{
    colour = lineColour;
}
)";

// From above, a little from the south-west: slopes keep their shape.
const glm::vec3 LightDirection = glm::normalize(glm::vec3(-0.3f, 0.4f, 1.0f));
// Stands in for the picture when a part has none or textures are switched off.
const float PlainColour[3] = {0.78f, 0.78f, 0.78f};
// Lines in each of the two directions. The odd number puts one through the centre, with 10 squares
// on either side of it.
const int GridLines = 21;

// Records the layout in the vertex array bound now, reading from the array buffer bound now, so
// the caller must bind both first. A vertex is 8 floats, 32 bytes, with the normal at byte 12 and
// the texture coordinate at byte 24.
void SetVertexLayout()
{
    const GLsizei stride = sizeof(Render::Vertex_t);
    glEnableVertexAttribArray(PositionAttribute);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Render::Vertex_t, position)));
    glEnableVertexAttribArray(NormalAttribute);
    glVertexAttribPointer(NormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Render::Vertex_t, normal)));
    glEnableVertexAttribArray(TexCoordAttribute);
    glVertexAttribPointer(TexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Render::Vertex_t, texCoord)));
}

// Returns a new texture name that the caller must delete, and leaves the texture bound to the
// active unit.
GLuint Upload(const Render::Image_t& image, bool repeat)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The rows are packed without padding at their ends.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height),
                 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // Has to follow the upload, as the smaller levels are made from level 0. The minifying filter
    // below reads them, and without them the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

} // namespace

// Holds the GL names of the uploaded list and the uniform locations. The name 0 means that an
// object does not exist. The locations belong to the programs built by Init, so they outlive a
// change of list.
struct CWorldRenderer::Gl_t {
    struct Mesh_t {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        std::vector<CWorldDrawList::Part_t> parts;
        int group = -1;
        // Number of transforms this mesh has in the shared instance buffer; Draw skips a mesh with
        // 0.
        GLsizei instances = 0;
    };
    std::vector<Mesh_t> meshes;
    GLuint instanceBuffer = 0;
    // An image without pixels keeps its place as 0, so the list's image numbers index this
    // directly.
    std::vector<GLuint> textures;   // by image
    GLuint terrainArray = 0, terrainVertices = 0, terrainIndices = 0;
    std::vector<CWorldDrawList::Chunk_t> chunks;
    GLuint gridArray = 0, gridBuffer = 0;
    GLsizei gridVertices = 0;

    // GL ignores a value set at location -1, so a uniform that was not found does no harm.
    GLint meshViewProjection = -1, picture = -1, textured = -1, alphaKey = -1, plainColour = -1, meshLight = -1;
    GLint terrainViewProjection = -1, layers[4] = {-1, -1, -1, -1}, alphaMap = -1, layerCount = -1,
          hasPicture = -1, hasAlpha = -1, terrainTextured = -1, terrainLight = -1;
    GLint lineViewProjection = -1, lineColour = -1;
};

CWorldRenderer::CWorldRenderer() : gl(new Gl_t) {}

// Gl_t holds plain numbers whose destruction deletes nothing in GL, so Release has to be called
// before this, while the context is still current.
CWorldRenderer::~CWorldRenderer() = default;

// Can be called again: it starts by releasing the programs and the list of an earlier call, so
// SetList has to follow once more. On failure error says why and nothing half built is kept.
bool CWorldRenderer::Init(std::string& error)
{
    Release();
    // The version is given as 10 * major + minor, so 33 is 3.3. OpenGL ES is turned down because
    // the shaders are written in desktop GLSL.
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) {
        error = "OpenGL 3.3 is needed";
        return false;
    }
    const std::vector<std::pair<unsigned, const char*>> surface = {
        {PositionAttribute, "position"}, {NormalAttribute, "normal"}, {TexCoordAttribute, "texCoord"}};
    std::vector<std::pair<unsigned, const char*>> instanced = surface;
    instanced.push_back({TransformAttribute, "transform"});
    // Building stops at the first program that fails.
    if (!meshes.Build(MeshVertexShader, MeshFragmentShader, instanced, error) ||
        !terrain.Build(TerrainVertexShader, TerrainFragmentShader, surface, error) ||
        !lines.Build(LineVertexShader, LineFragmentShader, {{PositionAttribute, "position"}}, error)) {
        Release();
        return false;
    }
    // The locations are looked up once here, after the programs are built, rather than in each
    // frame.
    gl->meshViewProjection = meshes.Uniform("viewProjection");
    gl->picture = meshes.Uniform("picture");
    gl->textured = meshes.Uniform("textured");
    gl->alphaKey = meshes.Uniform("alphaKey");
    gl->plainColour = meshes.Uniform("plainColour");
    gl->meshLight = meshes.Uniform("lightDirection");
    gl->terrainViewProjection = terrain.Uniform("viewProjection");
    const char* const layerNames[4] = {"layer0", "layer1", "layer2", "layer3"};
    for (int i = 0; i < 4; ++i)
        gl->layers[i] = terrain.Uniform(layerNames[i]);
    gl->alphaMap = terrain.Uniform("alphaMap");
    gl->layerCount = terrain.Uniform("layerCount");
    gl->hasPicture = terrain.Uniform("hasPicture");
    gl->hasAlpha = terrain.Uniform("hasAlpha");
    gl->terrainTextured = terrain.Uniform("textured");
    gl->terrainLight = terrain.Uniform("lightDirection");
    gl->lineViewProjection = lines.Uniform("viewProjection");
    gl->lineColour = lines.Uniform("lineColour");
    return true;
}

void CWorldRenderer::Release()
{
    ClearList();
    meshes.Release();
    terrain.Release();
    lines.Release();
}

// Keeps the programs and uniform locations, so another SetList can follow directly. On a new or
// already cleared object it makes no GL call, as the lists are empty and the single names are 0.
void CWorldRenderer::ClearList()
{
    for (Gl_t::Mesh_t& mesh : gl->meshes) {
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
        glDeleteVertexArrays(1, &mesh.vertexArray);
    }
    gl->meshes.clear();
    // Entries of 0, from images without pixels, are ignored by GL.
    if (!gl->textures.empty())
        glDeleteTextures(static_cast<GLsizei>(gl->textures.size()), gl->textures.data());
    gl->textures.clear();
    // Each name goes back to 0 after deletion, so a second call does not delete a number that GL
    // may have given out again.
    for (GLuint* buffer : {&gl->instanceBuffer, &gl->terrainVertices, &gl->terrainIndices, &gl->gridBuffer})
        if (*buffer != 0) {
            glDeleteBuffers(1, buffer);
            *buffer = 0;
        }
    for (GLuint* array : {&gl->terrainArray, &gl->gridArray})
        if (*array != 0) {
            glDeleteVertexArrays(1, array);
            *array = 0;
        }
    gl->chunks.clear();
    gl->gridVertices = 0;
}

void CWorldRenderer::SetList(const CWorldDrawList& list)
{
    // The old list goes first, so the two are not held in GL together.
    ClearList();
    // A picture that repeats along either axis is uploaded repeating along both.
    for (const Render::Image_t& image : list.Images())
        gl->textures.push_back(image.width > 0 && image.height > 0 ? Upload(image, image.repeatU || image.repeatV)
                                                                   : 0);
    // The instances of one mesh lie together in one buffer, so each mesh is
    // one instanced call per part.
    std::vector<std::vector<glm::mat4>> byMesh(list.Meshes().size());
    // The mesh number is used unchecked; AddInstance only lets through numbers of meshes that
    // exist.
    for (const CWorldDrawList::Instance_t& instance : list.Instances())
        byMesh[instance.mesh].push_back(instance.transform);
    std::vector<glm::mat4> transforms;
    std::vector<size_t> firstOf(byMesh.size());
    for (size_t m = 0; m < byMesh.size(); ++m) {
        // The first transform of each mesh in the joined array: meshes with 2, 0 and 3 instances
        // start at 0, 2 and 2.
        firstOf[m] = transforms.size();
        transforms.insert(transforms.end(), byMesh[m].begin(), byMesh[m].end());
    }
    glGenBuffers(1, &gl->instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl->instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(transforms.size() * sizeof(glm::mat4)),
                 transforms.data(), GL_STATIC_DRAW);
    for (size_t m = 0; m < list.Meshes().size(); ++m) {
        const CWorldDrawList::Mesh_t& source = list.Meshes()[m];
        Gl_t::Mesh_t mesh;
        mesh.parts = source.parts;
        mesh.group = source.group;
        mesh.instances = static_cast<GLsizei>(byMesh[m].size());
        glGenVertexArrays(1, &mesh.vertexArray);
        // Bound before the buffers are set up, because the index buffer binding and the attribute
        // pointers are stored in the vertex array that is current.
        glBindVertexArray(mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.vertices.size() * sizeof(Render::Vertex_t)),
                     source.vertices.data(), GL_STATIC_DRAW);
        SetVertexLayout();
        glGenBuffers(1, &mesh.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.indices.size() * sizeof(uint32_t)),
                     source.indices.data(), GL_STATIC_DRAW);
        // The pointers set above keep the vertex buffer they were made with; those below take the
        // shared instance buffer from this binding.
        glBindBuffer(GL_ARRAY_BUFFER, gl->instanceBuffer);
        // A mat4 is fed as four vec4 columns. The mesh's first instance is built into the offset,
        // since the draw call names no starting instance: with first instance 2, column 1 begins
        // at byte 2 * 64 + 16 = 144. The divisor of 1 moves to the next matrix per instance
        // instead of per vertex.
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(TransformAttribute + column);
            glVertexAttribPointer(TransformAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<const void*>(firstOf[m] * sizeof(glm::mat4) +
                                                                column * sizeof(glm::vec4)));
            glVertexAttribDivisor(TransformAttribute + column, 1);
        }
        gl->meshes.push_back(mesh);
    }
    // Terrain vertices and indices without chunks are not uploaded, as Draw reaches them only
    // through the chunks.
    if (!list.TerrainChunks().empty()) {
        glGenVertexArrays(1, &gl->terrainArray);
        glBindVertexArray(gl->terrainArray);
        glGenBuffers(1, &gl->terrainVertices);
        glBindBuffer(GL_ARRAY_BUFFER, gl->terrainVertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.TerrainVertices().size() * sizeof(Render::Vertex_t)),
                     list.TerrainVertices().data(), GL_STATIC_DRAW);
        SetVertexLayout();
        glGenBuffers(1, &gl->terrainIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->terrainIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.TerrainIndices().size() * sizeof(uint32_t)),
                     list.TerrainIndices().data(), GL_STATIC_DRAW);
        gl->chunks = list.TerrainChunks();
    }
    // The ground grid: on the plane of the lowest point, across the bounds.
    const Render::Bounds_t bounds = list.Bounds();
    // A list without a finite point gets no grid.
    if (!bounds.empty) {
        // The grid reaches a fifth beyond the bounding sphere.
        const float half = bounds.radius * 1.2f;
        std::vector<float> grid;
        for (int i = 0; i < GridLines; ++i) {
            const float at = -half + 2 * half * static_cast<float>(i) / (GridLines - 1);
            // Two lines per step, one along Y at x = at and one along X at y = at, as pairs of end
            // points around the centre.
            const float ends[4][3] = {{at, -half, 0}, {at, half, 0}, {-half, at, 0}, {half, at, 0}};
            for (const auto& end : ends)
                grid.insert(grid.end(), {bounds.centre[0] + end[0], bounds.centre[1] + end[1], bounds.min[2]});
        }
        glGenVertexArrays(1, &gl->gridArray);
        glBindVertexArray(gl->gridArray);
        glGenBuffers(1, &gl->gridBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gl->gridBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(PositionAttribute);
        glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        // Three floats make a point: 21 steps of 4 points give 84.
        gl->gridVertices = static_cast<GLsizei>(grid.size() / 3);
    }
    // Unbound so that a later index buffer binding elsewhere does not change the last vertex
    // array.
    glBindVertexArray(0);
}

// Draws into the framebuffer that is bound, after clearing it: terrain first, then meshes, then
// the grid. It sets the depth, culling, blending and polygon state it relies on instead of
// trusting what earlier drawing left. The counts start anew with each call and leave out the grid.
void CWorldRenderer::Draw(const COrbitCamera& camera, int width, int height, const DrawOptions_t& options)
{
    counts = FrameCounts_t();
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    glClearColor(options.background[0], options.background[1], options.background[2], options.background[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The depth test sorts out what hides what, so chunks and parts need no order. Blending stays
    // off because surfaces are written solid, with clear texels discarded in the shader.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Applied from right to left: world to camera, then camera to the picture.
    const glm::mat4 viewProjection = camera.Projection(width, height) * camera.View();
    glPolygonMode(GL_FRONT_AND_BACK, options.wireframe ? GL_LINE : GL_FILL);

    if (!gl->chunks.empty()) {
        glUseProgram(terrain.Id());
        glUniformMatrix4fv(gl->terrainViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(gl->terrainLight, 1, glm::value_ptr(LightDirection));
        glUniform1i(gl->terrainTextured, options.textures ? 1 : 0);
        // A sampler uniform takes the number of a texture unit, not a texture name: the layers use
        // units 0 to 3 and the alpha map unit 4.
        for (int i = 0; i < 4; ++i)
            glUniform1i(gl->layers[i], i);
        glUniform1i(gl->alphaMap, 4);
        glBindVertexArray(gl->terrainArray);
        for (const CWorldDrawList::Chunk_t& chunk : gl->chunks) {
            if (chunk.indexCount == 0)
                continue;
            GLint has[4] = {0, 0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                const int image = chunk.layers[static_cast<size_t>(i)];
                // A number outside the list gives texture 0, and has then tells the shader to use
                // the layer's tint.
                const GLuint texture = image >= 0 && static_cast<size_t>(image) < gl->textures.size()
                                           ? gl->textures[static_cast<size_t>(image)]
                                           : 0;
                has[i] = texture != 0;
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            // With hasAlpha off the shader takes weights of 0, so only layer 0 shows.
            const bool alpha = chunk.alpha >= 0 && static_cast<size_t>(chunk.alpha) < gl->textures.size();
            glActiveTexture(GL_TEXTURE4);
            glBindTexture(GL_TEXTURE_2D, alpha ? gl->textures[static_cast<size_t>(chunk.alpha)] : 0);
            glUniform4iv(gl->hasPicture, 1, has);
            glUniform1i(gl->hasAlpha, alpha ? 1 : 0);
            glUniform1i(gl->layerCount, chunk.layerCount);
            // The start is given in bytes: firstIndex 300 becomes 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(chunk.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(chunk.firstIndex) * sizeof(uint32_t)));
            ++counts.drawCalls;
            counts.triangles += chunk.indexCount / 3;
        }
        // The mesh pass binds its pictures without choosing a unit and its shader reads unit 0, so
        // that unit must be active again.
        glActiveTexture(GL_TEXTURE0);
    }

    glUseProgram(meshes.Id());
    glUniformMatrix4fv(gl->meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(gl->meshLight, 1, glm::value_ptr(LightDirection));
    glUniform3fv(gl->plainColour, 1, PlainColour);
    glUniform1i(gl->picture, 0);
    for (const Gl_t::Mesh_t& mesh : gl->meshes) {
        if (mesh.instances == 0)
            continue;
        // Only a group with its entry set in hiddenGroups is left out; group -1 and groups past
        // the end of that list are drawn.
        if (mesh.group >= 0 && static_cast<size_t>(mesh.group) < options.hiddenGroups.size() &&
            options.hiddenGroups[static_cast<size_t>(mesh.group)])
            continue;
        glBindVertexArray(mesh.vertexArray);
        counts.instances += static_cast<unsigned>(mesh.instances);
        for (const CWorldDrawList::Part_t& part : mesh.parts) {
            // Without a usable picture the part is drawn in the plain colour, and alpha keying is
            // switched off with it.
            const bool textured = options.textures && part.image >= 0 &&
                                  static_cast<size_t>(part.image) < gl->textures.size() &&
                                  gl->textures[static_cast<size_t>(part.image)] != 0;
            glUniform1i(gl->textured, textured ? 1 : 0);
            glUniform1i(gl->alphaKey, textured && part.alphaKey ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, textured ? gl->textures[static_cast<size_t>(part.image)] : 0);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(static_cast<size_t>(part.firstIndex) *
                                                                  sizeof(uint32_t)),
                                    mesh.instances);
            ++counts.drawCalls;
            // Widened before multiplying, so many instances of a large part do not overflow 32
            // bits. A part of 12 indices drawn 5 times adds 4 * 5 = 20.
            counts.triangles += static_cast<unsigned long long>(part.indexCount / 3) * mesh.instances;
        }
    }
    // The polygon mode belongs to the whole context, so wireframe would otherwise carry over into
    // later drawing.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    if (options.grid && gl->gridVertices > 0) {
        glUseProgram(lines.Id());
        glUniformMatrix4fv(gl->lineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        glUniform4fv(gl->lineColour, 1, colour);
        glBindVertexArray(gl->gridArray);
        // Each pair of points is one line, so 84 points make 42 lines.
        glDrawArrays(GL_LINES, 0, gl->gridVertices);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}
