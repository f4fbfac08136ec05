// An M2 model and its skin read through the memory reader, then written as
// a .x file, laid out for the interchange formats and written as .glb, and
// made ready for the renderer.
// Input: the model's length (4 bytes, little-endian), the model, the skin.
#include "GeometryBuilder.h"
#include "GltfWriter.h"
#include "M2Object.h"
#include "MemoryReader.h"
#include "ModelNames.h"
#include "PathGuard.h"
#include "RenderModel.h"
#include "Require.h"
#include "SceneBuilder.h"
#include "ScratchDir.h"
#include "SkinObject.h"
#include "XFileObject.h"

#include <cmath>
#include <cstring>

namespace {

// What the glTF validator would refuse: indices past the vertices, normals
// and rotations not of unit length, weights not summing to 1, joints past
// the skeleton, times not rising.
void RequireValidScene(const Scene::Scene_t& scene)
{
    for (const Scene::Image_t& image : scene.images)
        FUZZ_REQUIRE(PathGuard::IsSafeFileName(image.fileName));
    for (const Scene::Node_t& node : scene.nodes) {
        for (const Scene::Primitive_t& p : node.primitives) {
            const size_t count = p.positions.size() / 3;
            FUZZ_REQUIRE(count > 0 && count < 65536 && p.normals.size() == count * 3 && p.texCoords.size() == count * 2);
            FUZZ_REQUIRE(!p.indices.empty() && p.indices.size() % 3 == 0);
            for (const uint32_t index : p.indices)
                FUZZ_REQUIRE(index < count);
            for (size_t v = 0; v < count; ++v) {
                const float* n = &p.normals[v * 3];
                FUZZ_REQUIRE(std::fabs(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] - 1.0f) < 1e-4f);
            }
            for (const float value : p.positions)
                FUZZ_REQUIRE(std::isfinite(value));
            if (scene.joints.empty())
                continue;
            FUZZ_REQUIRE(p.joints.size() == count * 4 && p.weights.size() == count * 4);
            for (size_t v = 0; v < count; ++v) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    FUZZ_REQUIRE(p.weights[v * 4 + k] >= 0.0f);
                    FUZZ_REQUIRE(p.joints[v * 4 + k] < scene.joints.size());
                    sum += p.weights[v * 4 + k];
                }
                FUZZ_REQUIRE(std::fabs(sum - 1.0f) < 1e-6f);
            }
        }
    }
    for (const Scene::Animation_t& animation : scene.animations) {
        FUZZ_REQUIRE(!animation.channels.empty());
        for (const Scene::Channel_t& c : animation.channels) {
            FUZZ_REQUIRE(!c.times.empty());
            for (size_t k = 1; k < c.times.size(); ++k)
                FUZZ_REQUIRE(c.times[k] > c.times[k - 1]);
            const size_t width = c.path == Scene::Path::Rotation ? 4 : 3;
            FUZZ_REQUIRE(c.values.size() == c.times.size() * width);
            if (width == 4) {
                for (size_t k = 0; k < c.times.size(); ++k) {
                    const float* q = &c.values[k * 4];
                    FUZZ_REQUIRE(std::fabs(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3] - 1.0f) < 1e-4f);
                }
            }
        }
    }
}

// What the GL would be handed: indices inside the vertices, batches inside
// the indices, bounds a camera can frame.
void RequireDrawable(const Geometry::Model_t& geometry)
{
    CRenderModel prepared;
    prepared.Build(geometry, [](const std::string&, std::vector<unsigned char>&) { return false; });
    for (const uint32_t index : prepared.Indices())
        FUZZ_REQUIRE(index < prepared.Vertices().size());
    for (const Render::Batch_t& batch : prepared.Batches()) {
        FUZZ_REQUIRE(batch.indexCount > 0 && batch.indexCount % 3 == 0);
        FUZZ_REQUIRE(uint64_t(batch.firstIndex) + batch.indexCount <= prepared.Indices().size());
        FUZZ_REQUIRE(batch.image == -1);
    }
    const Render::Bounds_t& bounds = prepared.Bounds();
    FUZZ_REQUIRE(std::isfinite(bounds.radius) && bounds.radius > 0);
    for (int k = 0; k < 3; ++k)
        FUZZ_REQUIRE(std::isfinite(bounds.centre[k]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t modelLength = size;
    size_t start = 0;
    if (size >= 4) {
        uint32_t declared;
        std::memcpy(&declared, data, 4);
        start = 4;
        modelLength = declared < size - 4 ? declared : size - 4;
    }
    CMemoryReader modelBytes(std::vector<unsigned char>(data + start, data + start + modelLength));
    CMemoryReader skinBytes(std::vector<unsigned char>(data + start + modelLength, data + size));

    CM2Object model;
    CSkinObject skin;
    // Reading a reader always succeeds, whatever it holds.
    FUZZ_REQUIRE(model.Read(modelBytes) == 0);
    FUZZ_REQUIRE(skin.Read(skinBytes) == 0);

    // Texture files are written beside the .x file under these names.
    for (const std::string& stored : model.TextureFileNames()) {
        const std::string file = ModelNames::TextureFileName(stored);
        FUZZ_REQUIRE(file.empty() || PathGuard::IsSafeFileName(file));
    }

    // Copies are independent of the original.
    CM2Object copy(model);
    copy = model;
    model.Clear();
    FUZZ_REQUIRE(model.Vertices().empty() && model.Name().empty());

    static const std::wstring xPath = ModelNames::Widen(Scratch() / "model.x");
    CXFileObject writer;
    FUZZ_REQUIRE(writer.Write(copy, skin, xPath) == 0);   // the scratch folder is always writable

    Geometry::Model_t geometry;
    CGeometryBuilder::Build(copy, skin, geometry);
    RequireDrawable(geometry);
    Scene::Scene_t scene;
    CSceneBuilder::Build(geometry, scene);
    RequireValidScene(scene);
    // Written only while small: the real samples' hundreds of animation
    // channels would take most of the run.
    size_t channels = 0;
    for (const Scene::Animation_t& animation : scene.animations)
        channels += animation.channels.size();
    if (channels <= 64) {
        static const std::string glbPath = Scratch() / "model.glb";
        FUZZ_REQUIRE(CGltfWriter::Write(scene, glbPath, true).IsOk());
    }
    return 0;
}
