/*
 * Uploads a prepared model to OpenGL, draws it through an orbit camera and reads the picture back.
 * Init builds two shader programs and looks up their uniforms; SetModel then fills the buffers and
 * textures, and SetBones may supply a pose. Draw clears the framebuffer, lays down the grid if
 * asked and runs DrawBatches twice, opaque before blended. The methods share one Gl_t, in which a
 * GL name of 0 means nothing is held, so ClearModel also works on a renderer without a model.
 * Until Init has succeeded, SetModel keeps nothing and Draw paints only the background.
 */
#include "ModelRenderer.h"

#include "OrbitCamera.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Init hands these locations to Build for the shader inputs, and SetModel points its vertex arrays
// at the same numbers, so both sides change together.
enum : GLuint {
    PositionAttribute = 0,
    NormalAttribute = 1,
    TexCoordAttribute = 2,
    BoneIndexAttribute = 3,
    BoneWeightAttribute = 4
};

// Dividing by the weights' sum keeps a vertex from shrinking when they don't add up to 1: weights
// 0.5 and 0.25 count as 2/3 and 1/3. A vertex with no weight at all stays at rest. A model without
// skin data leaves the weight attribute disabled, and GL's default for it (0, 0, 0, 1) would pass
// as a full weight, so skinned must be false then.
const char* const SurfaceVertexShader = R"(#version 330 core
in vec3 position;
in vec3 normal;
in vec2 texCoord;
in uvec4 boneIndex;
in vec4 boneWeight;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
uniform bool skinned;
uniform samplerBuffer bones;   // four texels (columns) a bone
out vec3 viewNormal;
out vec2 uv;
mat4 Bone(uint index)
{
    int at = int(index) * 4;
    return mat4(texelFetch(bones, at), texelFetch(bones, at + 1), texelFetch(bones, at + 2), texelFetch(bones, at + 3));
}
void main()
{
    vec4 place = vec4(position, 1.0);
    vec3 facing = normal;
    float total = boneWeight.x + boneWeight.y + boneWeight.z + boneWeight.w;
    if (skinned && total > 0.0) {
        mat4 move = (boneWeight.x * Bone(boneIndex.x) + boneWeight.y * Bone(boneIndex.y) +
                     boneWeight.z * Bone(boneIndex.z) + boneWeight.w * Bone(boneIndex.w)) / total;
        place = move * place;
        facing = mat3(move) * facing;
    }
    gl_Position = viewProjection * place;
    viewNormal = normalMatrix * facing;
    uv = texCoord;
}
)";

// The normal is in view space, so the light direction must be too. A normal of nearly no length is
// replaced by one facing the viewer rather than divided by zero, and back faces flip theirs so
// that two-sided sub-meshes are lit on both sides. Alpha is written as 1 unless keepAlpha is set.
const char* const SurfaceFragmentShader = R"(#version 330 core
in vec3 viewNormal;
in vec2 uv;
uniform sampler2D picture;
uniform bool textured;
uniform vec4 plainColour;
uniform bool lit;
uniform vec3 lightDirection;
uniform float ambient;
uniform float diffuse;
uniform float alphaCut;
uniform bool keepAlpha;
out vec4 colour;
void main()
{
    vec4 base = textured ? texture(picture, uv) : plainColour;
    if (base.a < alphaCut)
        discard;
    float light = 1.0;
    if (lit) {
        float size = length(viewNormal);
        vec3 n = size > 1e-6 ? viewNormal / size : vec3(0.0, 0.0, 1.0);
        if (!gl_FrontFacing)
            n = -n;
        light = min(1.0, ambient + diffuse * max(dot(n, lightDirection), 0.0));
    }
    colour = vec4(base.rgb * light, keepAlpha ? base.a : 1.0);
}
)";

// Grid corners are stored in the model's own space, so the matrix that places the model places
// them as well.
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

// Light from above left of the viewer and a little behind; the face turned
// to the viewer gets most of it.
const glm::vec3 LightDirection = glm::normalize(glm::vec3(-0.4f, 0.5f, 1.0f));
// Together with Diffuse this adds up to 1, so a face square to the light shows its full colour and
// one turned away keeps 0.4 of it. A face straight towards the viewer has a dot product of about
// 0.84 with the light and gets 0.4 + 0.6 * 0.84, about 0.9.
const float Ambient = 0.4f;
const float Diffuse = 0.6f;
// Sub-meshes without a texture, and all of them with textures off.
const float PlainColour[4] = {0.78f, 0.78f, 0.78f, 1.0f};
// Lines per side of the ground grid.
const int GridLines = 21;

// The modes after opaque, alpha key and alpha blending.
enum : uint16_t { BlendAddOpaque = 3, BlendAdd = 4, BlendModulate = 5, BlendModulate2x = 6 };

// Sets the blend factors for one sub-mesh; blending itself is switched on by DrawBatches. A mode
// without a case of its own, plain alpha blending included, takes the default.
void SetBlend(uint16_t mode)
{
    // The alpha channel gathers coverage, so a picture read back from a
    // clear background keeps what the model covers.
    switch (mode) {
    // The additive and modulating modes use GL_ZERO, GL_ONE for alpha: they change the colour but
    // leave the coverage as it was.
    case BlendAddOpaque:
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendAdd:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendModulate:
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        break;
    // Source times destination is added twice, giving 2 * s * d: a source of 0.5 leaves the
    // picture unchanged, a brighter one lightens it.
    case BlendModulate2x:
        glBlendFuncSeparate(GL_DST_COLOR, GL_SRC_COLOR, GL_ZERO, GL_ONE);
        break;
    default:
        // Alpha builds up as a + d * (1 - a): 0.5 drawn over 0.5 gives 0.75. With GL_SRC_ALPHA
        // here as well, the alpha would be multiplied by itself and come out too low.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

// Relies on the numeric order of the modes: alpha blending and whatever is numbered above it
// belongs to the second pass.
bool Blended(const Render::Batch_t& batch)
{
    return batch.blendMode >= Geometry::BlendAlpha;
}

} // namespace

// The GL names the renderer owns.
struct CModelRenderer::Gl_t {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint skinBuffer = 0;          // bone indices and weights by vertex
    GLuint boneBuffer = 0;          // the pose's matrices, read through boneTexture
    GLuint boneTexture = 0;
    // SetBones accepts exactly 16 floats for each of these.
    size_t boneCount = 0;           // bones the model has
    bool posed = false;             // SetBones gave this model's matrices
    // Holds 0 for an image that was not uploaded, so that a batch's image number still indexes it
    // directly.
    std::vector<GLuint> textures;   // by image
    GLuint gridArray = 0;
    GLuint gridBuffer = 0;
    GLsizei gridVertices = 0;
    // Asked of the context in Init; ClearModel leaves it alone because it doesn't depend on the
    // model.
    GLint maxTextureSize = 0;

    // Uniform locations of the surface program.
    GLint viewProjection = -1, normalMatrix = -1, picture = -1, textured = -1, plainColour = -1, lit = -1,
          lightDirection = -1, ambient = -1, diffuse = -1, alphaCut = -1, keepAlpha = -1, skinned = -1, bones = -1;
    // For the line program. A location of -1 is ignored by the glUniform calls, so a uniform the
    // shader compiler dropped does no harm.
    GLint lineViewProjection = -1, lineColour = -1;
};

// Makes no GL call, so a renderer can be constructed before there is a context; gl is never null
// afterwards.
CModelRenderer::CModelRenderer() : gl(new Gl_t) {}

// Defined here because unique_ptr needs the complete Gl_t to delete it.
CModelRenderer::~CModelRenderer() = default;

bool CModelRenderer::Init(std::string& error)
{
    // A second Init would otherwise lose the names of the first. It also drops the model, so
    // SetModel has to be called again.
    Release();
    // Epoxy reports the version as ten times the major plus the minor number, so 33 is 3.3. OpenGL
    // ES is turned away whatever its version, since the shaders are written for desktop GLSL.
    if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) {
        error = "OpenGL 3.3 is needed";
        return false;
    }
    if (!surface.Build(SurfaceVertexShader, SurfaceFragmentShader,
                       {{PositionAttribute, "position"},
                        {NormalAttribute, "normal"},
                        {TexCoordAttribute, "texCoord"},
                        {BoneIndexAttribute, "boneIndex"},
                        {BoneWeightAttribute, "boneWeight"}},
                       error))
        return false;
    if (!lines.Build(LineVertexShader, LineFragmentShader, {{PositionAttribute, "position"}}, error)) {
        // SetModel and Draw take the surface program's id as the sign that Init succeeded, so it
        // must not outlive a failed line program.
        surface.Release();
        return false;
    }
    const GLuint program = surface.Id();
    gl->viewProjection = glGetUniformLocation(program, "viewProjection");
    gl->normalMatrix = glGetUniformLocation(program, "normalMatrix");
    gl->picture = glGetUniformLocation(program, "picture");
    gl->textured = glGetUniformLocation(program, "textured");
    gl->plainColour = glGetUniformLocation(program, "plainColour");
    gl->lit = glGetUniformLocation(program, "lit");
    gl->lightDirection = glGetUniformLocation(program, "lightDirection");
    gl->ambient = glGetUniformLocation(program, "ambient");
    gl->diffuse = glGetUniformLocation(program, "diffuse");
    gl->alphaCut = glGetUniformLocation(program, "alphaCut");
    gl->keepAlpha = glGetUniformLocation(program, "keepAlpha");
    gl->skinned = glGetUniformLocation(program, "skinned");
    gl->bones = glGetUniformLocation(program, "bones");
    gl->lineViewProjection = lines.Uniform("viewProjection");
    gl->lineColour = lines.Uniform("lineColour");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &gl->maxTextureSize);
    return true;
}

// Frees the GL objects but keeps the Gl_t itself, so Init may follow.
void CModelRenderer::Release()
{
    ClearModel();
    surface.Release();
    lines.Release();
}

// Returns to the state without a model; the shader programs stay, so SetModel can follow directly.
void CModelRenderer::ClearModel()
{
    if (!gl->textures.empty())
        glDeleteTextures(static_cast<GLsizei>(gl->textures.size()), gl->textures.data());
    gl->textures.clear();
    if (gl->boneTexture != 0)
        glDeleteTextures(1, &gl->boneTexture);
    gl->boneTexture = 0;
    const GLuint buffers[] = {gl->vertexBuffer, gl->indexBuffer, gl->gridBuffer, gl->skinBuffer, gl->boneBuffer};
    for (GLuint buffer : buffers)
        if (buffer != 0)
            glDeleteBuffers(1, &buffer);
    for (GLuint array : {gl->vertexArray, gl->gridArray})
        if (array != 0)
            glDeleteVertexArrays(1, &array);
    // The loops above deleted through copies of the names. Left in place, the old values would be
    // deleted again next time, when the GL may have given them to other objects.
    gl->vertexBuffer = gl->indexBuffer = gl->gridBuffer = gl->skinBuffer = gl->boneBuffer = 0;
    gl->boneCount = 0;
    gl->posed = false;
    gl->vertexArray = gl->gridArray = 0;
    gl->gridVertices = 0;
    // Empty batches are what HasModel and Draw read as having no model.
    batches.clear();
    bounds = Render::Bounds_t();
}

void CModelRenderer::SetModel(const CRenderModel& model)
{
    // Comes before the test for an empty model, so setting an empty one removes the old.
    ClearModel();
    if (model.Empty() || surface.Id() == 0)
        return;
    // The order is kept, since DrawOptions_t::hidden goes by the index in this list.
    batches = model.Batches();
    bounds = model.Bounds();

    glGenVertexArrays(1, &gl->vertexArray);
    // While bound, the vertex array records the attribute layouts set below, each with the buffer
    // bound to GL_ARRAY_BUFFER at that moment.
    glBindVertexArray(gl->vertexArray);
    glGenBuffers(1, &gl->vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.Vertices().size() * sizeof(Render::Vertex_t)),
                 model.Vertices().data(), GL_STATIC_DRAW);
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
    glGenBuffers(1, &gl->indexBuffer);
    // The index buffer's binding is part of the vertex array, so it must not be unbound before the
    // vertex array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.Indices().size() * sizeof(uint32_t)),
                 model.Indices().data(), GL_STATIC_DRAW);
    // Bone indices and weights beside the vertices; the matrices follow in SetBones.
    if (model.Bones() > 0 && model.Skinning().size() == model.Vertices().size()) {
        // Reached only with one skin entry per vertex; with fewer, drawing would read past the end
        // of this buffer.
        glGenBuffers(1, &gl->skinBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gl->skinBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.Skinning().size() * sizeof(Render::Skin_t)),
                     model.Skinning().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(BoneIndexAttribute);
        glVertexAttribIPointer(BoneIndexAttribute, 4, GL_UNSIGNED_BYTE, sizeof(Render::Skin_t),
                               reinterpret_cast<const void*>(offsetof(Render::Skin_t, bones)));
        glEnableVertexAttribArray(BoneWeightAttribute);
        glVertexAttribPointer(BoneWeightAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Render::Skin_t),
                              reinterpret_cast<const void*>(offsetof(Render::Skin_t, weights)));
        gl->boneCount = model.Bones();
        glGenBuffers(1, &gl->boneBuffer);
        glBindBuffer(GL_TEXTURE_BUFFER, gl->boneBuffer);
        // Reserves room only; posed stays false until SetBones fills it. Sixteen floats make four
        // RGBA texels, so bone 5 starts at texel 20, where the shader's Bone looks for it.
        glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(gl->boneCount * 16 * sizeof(float)), nullptr,
                     GL_DYNAMIC_DRAW);
        glGenTextures(1, &gl->boneTexture);
        glBindTexture(GL_TEXTURE_BUFFER, gl->boneTexture);
        // The texture reads straight from the buffer's storage, so SetBones can write new matrices
        // without touching the texture.
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, gl->boneBuffer);
        glBindTexture(GL_TEXTURE_BUFFER, 0);
        glBindBuffer(GL_TEXTURE_BUFFER, 0);
    }
    glBindVertexArray(0);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Render::Image_t& image : model.Images()) {
        GLuint texture = 0;
        // A texture larger than the GL takes stays plain (0 binds none).
        if (image.width <= static_cast<uint32_t>(gl->maxTextureSize) &&
            image.height <= static_cast<uint32_t>(gl->maxTextureSize)) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(image.width),
                         static_cast<GLsizei>(image.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
            // The minifying filter below reads mipmaps; without them the texture would be
            // incomplete and sample as black.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, image.repeatU ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, image.repeatV ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        }
        // Pushed even when 0, or the images after a skipped one would move down a place.
        gl->textures.push_back(texture);
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    // The ground grid: on the plane of the model's lowest point, two radii
    // out from its centre each way.
    std::vector<float> grid;
    const float half = 2 * bounds.radius;
    const float z = bounds.min[2];
    for (int i = 0; i < GridLines; ++i) {
        // Runs from -half to half in 20 even steps: with a radius of 10, half is 20 and the lines
        // lie 2 units apart, the eleventh through the centre.
        const float at = -half + 2 * half * static_cast<float>(i) / (GridLines - 1);
        // Four ends make two lines, one along y and one along x, which GL_LINES takes in pairs.
        const float ends[4][3] = {{bounds.centre[0] + at, bounds.centre[1] - half, z},
                                  {bounds.centre[0] + at, bounds.centre[1] + half, z},
                                  {bounds.centre[0] - half, bounds.centre[1] + at, z},
                                  {bounds.centre[0] + half, bounds.centre[1] + at, z}};
        for (const auto& end : ends)
            grid.insert(grid.end(), end, end + 3);
    }
    glGenVertexArrays(1, &gl->gridArray);
    glBindVertexArray(gl->gridArray);
    glGenBuffers(1, &gl->gridBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gl->gridBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(PositionAttribute);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    // Three floats a vertex: 21 steps of 4 ends give 84.
    gl->gridVertices = static_cast<GLsizei>(grid.size() / 3);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Takes the matrices column by column, the order in which the shader's Bone puts them together.
bool CModelRenderer::SetBones(const std::vector<float>& matrices)
{
    // Cleared first, so that each early return below leaves the model in its rest pose.
    gl->posed = false;
    // For a model without bones, empty matrices succeed and others fail.
    if (gl->boneBuffer == 0 || matrices.empty())
        return matrices.empty();
    if (matrices.size() != gl->boneCount * 16)
        return false;
    glBindBuffer(GL_TEXTURE_BUFFER, gl->boneBuffer);
    glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(matrices.size() * sizeof(float)), matrices.data());
    glBindBuffer(GL_TEXTURE_BUFFER, 0);
    gl->posed = true;
    return true;
}

void CModelRenderer::Draw(const COrbitCamera& camera, int width, int height, const DrawOptions_t& options)
{
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    // glClear obeys the scissor test and the colour and depth masks, so they are reset first; with
    // depth writes off, the old depth would survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(options.background[0], options.background[1], options.background[2], options.background[3]);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (batches.empty() || surface.Id() == 0)
        return;

    const glm::mat4 view = camera.View();
    const glm::mat4 viewProjection = camera.Projection(width, height) * view;
    // The inverse transpose keeps normals at right angles to their surfaces. They end up in view
    // space, so the light stays with the viewer as the camera turns.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(view)));

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a sub-mesh drawn again over the same triangles still shows.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);

    // Drawn before the model so that blended sub-meshes mix with the lines behind them.
    if (options.grid && gl->gridVertices > 0) {
        glUseProgram(lines.Id());
        glUniformMatrix4fv(gl->lineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        // Grey that stands apart from the background, dark or light.
        const float* bg = options.background;
        const float luminance = 0.3f * bg[0] + 0.59f * bg[1] + 0.11f * bg[2];
        // Moves 0.3 towards the middle: black gives 0.3 and white 0.7, so the result stays within
        // 0 to 1 for backgrounds in that range.
        const float shade = luminance > 0.5f ? luminance - 0.3f : luminance + 0.3f;
        glUniform4f(gl->lineColour, shade, shade, shade, 1.0f);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(gl->gridArray);
        glDrawArrays(GL_LINES, 0, gl->gridVertices);
    }

    glUseProgram(surface.Id());
    glUniformMatrix4fv(gl->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix3fv(gl->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform1i(gl->picture, 0);
    glUniform4fv(gl->plainColour, 1, PlainColour);
    glUniform3fv(gl->lightDirection, 1, glm::value_ptr(LightDirection));
    glUniform1f(gl->ambient, Ambient);
    glUniform1f(gl->diffuse, Diffuse);
    glUniform1i(gl->skinned, gl->posed ? 1 : 0);
    // Has a unit of its own, posed or not: GL refuses to draw when samplers of different types
    // point at one unit.
    glUniform1i(gl->bones, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, gl->posed ? gl->boneTexture : 0);
    // DrawBatches binds its pictures to whichever unit is active, and picture reads unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl->vertexArray);
    glPolygonMode(GL_FRONT_AND_BACK, options.wireframe ? GL_LINE : GL_FILL);

    DrawBatches(false, options);
    DrawBatches(true, options);

    // Puts back what later drawing in this context could trip over; the last sub-mesh may have
    // left blending on or depth writes off.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
}

// Opaque and alpha-keyed sub-meshes first, then the blended ones over them.
void CModelRenderer::DrawBatches(bool blendedPass, const DrawOptions_t& options)
{
    for (size_t i = 0; i < batches.size(); ++i) {
        const Render::Batch_t& batch = batches[i];
        // Batches keep their order within a pass; they are not sorted by distance.
        if (Blended(batch) != blendedPass || (i < options.hidden.size() && options.hidden[i]))
            continue;
        // An image number that is negative or out of range gives 0, and the sub-mesh is drawn in
        // the plain colour.
        const GLuint texture =
            batch.image >= 0 && static_cast<size_t>(batch.image) < gl->textures.size() ? gl->textures[batch.image] : 0;
        const bool textured = options.textures && texture != 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(gl->textured, textured ? 1 : 0);
        glUniform1i(gl->lit, (batch.renderFlags & Geometry::RenderUnlit) ? 0 : 1);
        // Without its texture a sub-mesh has no alpha to key or blend by.
        const bool keyed = textured && batch.blendMode == Geometry::BlendAlphaKey;
        // No alpha lies below -1, so the shader then discards nothing.
        glUniform1f(gl->alphaCut, keyed ? Geometry::AlphaKeyCutoff : -1.0f);
        // The opaque pass writes alpha 1, so whatever it draws counts as fully covered even where
        // the texture's alpha is lower.
        glUniform1i(gl->keepAlpha, blendedPass && textured ? 1 : 0);
        if ((batch.renderFlags & Geometry::RenderTwoSided) != 0)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        if (blendedPass) {
            glEnable(GL_BLEND);
            SetBlend(batch.blendMode);
        } else {
            glDisable(GL_BLEND);
        }
        // Set for each batch, as the previous one may have switched depth writes off.
        glDepthMask((batch.renderFlags & Geometry::RenderNoDepthWrite) ? GL_FALSE : GL_TRUE);
        // With an index buffer bound, the pointer is a byte offset into it: firstIndex 300 becomes
        // 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
    }
}

// Reads the framebuffer bound for reading, so the caller binds it first. Sizes below 1 count as 1,
// as in Draw, and rgba is resized to fit.
void CModelRenderer::ReadBack(int width, int height, std::vector<uint8_t>& rgba)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> upward(row * height);
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    // Binding 0 is the window's own framebuffer, where the back buffer has to be chosen; another
    // framebuffer keeps the read buffer it has.
    if (framebuffer == 0)
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upward.data());
    rgba.resize(upward.size());
    // GL delivers the bottom row first, so the rows are turned over: with a height of 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&upward[static_cast<size_t>(height - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
}
