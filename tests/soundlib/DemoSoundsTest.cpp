// The demo archive's sounds: each decodes as the sound page would take it.
#include "DSMP3Object.h"
#include "DSWaveObject.h"
#include "DemoContent.h"
#include "MpqBuilder.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "VellumObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Packs the demo sounds into an archive, reads them back out and decodes them. The first test goes
// through a local file and checks format and length against a table; the second decodes the same
// bytes from memory and from a file and expects equal results. In both, the archive has to be
// written before it is opened, and calls that return a number report success as 0.
TEST(DemoSounds, TheArchiveHoldsAPlayableWavAnMp3AndAnUpperCaseMp3)
{
    CTempDir dir;
    CMpqBuilder builder;
    DemoContent::AddSounds(builder);
    const std::string archivePath = dir / "demo.MPQ";
    ASSERT_TRUE(builder.Write(archivePath));
    CVellumObject archive;
    ASSERT_EQ(archive.Open(archivePath), 0);

    // The expected result for each entry. The decoder is chosen by the mp3 field, not by the name,
    // so the upper-case ending needs no special case here.
    struct Entry_t {
        const char* name;
        bool mp3;
        int tag;
        double seconds;
    };
    const Entry_t entries[] = {
        {"Sound\\Demo\\Tone.wav", false, 1, 1.2},
        {"Sound\\Demo\\Chime.mp3", true, 0x55, 1.5},
        {"Sound\\Demo\\Bell.MP3", true, 0x55, 0.8},
    };
    for (const Entry_t& entry : entries) {
        SCOPED_TRACE(entry.name);
        std::vector<unsigned char> bytes;
        ASSERT_EQ(archive.ReadWhole(entry.name, bytes, 1u << 24), 0);
        // The ending says nothing about the format, so loading cannot lean on the file's name.
        const std::string local = dir / "sound.bin";
        ASSERT_TRUE(SoundFixtures::WriteFile(local, bytes));
        CDSWaveObject wave;
        CDSMP3Object mp3;
        // Both arms need one common type for the reference to bind to the object itself, hence the
        // cast to the base class.
        CDSoundObject& sound = entry.mp3 ? static_cast<CDSoundObject&>(mp3) : wave;
        ASSERT_EQ(sound.LoadLocalFile(local), 0) << sound.LastError();
        // 1 is the WAVE tag for PCM, 0x55 the one for MP3.
        EXPECT_EQ(sound.GetFormatTag(), entry.tag);
        // MP3 encoders pad the end by up to a few frames.
        EXPECT_NEAR(sound.Duration(), entry.seconds, entry.mp3 ? 0.1 : 1e-9);
    }
}

// The window hands an entry's bytes to the library: they decode as the same
// file does, and bytes that are no sound fail with a reason.
TEST(DemoSounds, EachSoundDecodesFromItsBytesAsFromItsFile)
{
    CTempDir dir;
    CMpqBuilder builder;
    DemoContent::AddSounds(builder);
    const std::string archivePath = dir / "demo.MPQ";
    ASSERT_TRUE(builder.Write(archivePath));
    CVellumObject archive;
    ASSERT_EQ(archive.Open(archivePath), 0);
    for (const char* name : {"Sound\\Demo\\Tone.wav", "Sound\\Demo\\Chime.mp3"}) {
        SCOPED_TRACE(name);
        // The search is case-sensitive, so a name added to this list has to end in lower-case .mp3
        // to get the MP3 decoder.
        const bool mp3 = std::string(name).find(".mp3") != std::string::npos;
        std::vector<unsigned char> bytes;
        ASSERT_EQ(archive.ReadWhole(name, bytes, 1u << 24), 0);
        const std::string local = dir / "sound.bin";
        ASSERT_TRUE(SoundFixtures::WriteFile(local, bytes));
        // Two separate objects, so neither result can be left over from the other's load.
        std::unique_ptr<CDSoundObject> file(mp3 ? static_cast<CDSoundObject*>(new CDSMP3Object) : new CDSWaveObject);
        std::unique_ptr<CDSoundObject> memory(mp3 ? static_cast<CDSoundObject*>(new CDSMP3Object) : new CDSWaveObject);
        ASSERT_EQ(file->LoadLocalFile(local), 0) << file->LastError();
        ASSERT_EQ(memory->LoadBytes(bytes), 0) << memory->LastError();
        EXPECT_EQ(memory->GetFrameCount(), file->GetFrameCount());
        EXPECT_EQ(memory->GetFormatTag(), file->GetFormatTag());
        EXPECT_EQ(memory->GetSamples(), file->GetSamples());
        EXPECT_EQ(memory->GetABPS(), file->GetABPS());
        // Compared exactly, even for MP3: the bytes are the same, so any padding is the same too.
        EXPECT_EQ(memory->Duration(), file->Duration());

        const std::vector<unsigned char> text(400, 'x');
        // Loaded into the object that already holds a good sound: a failed load has to drop it, so
        // IsReady turns false instead of still offering the old samples.
        EXPECT_NE(memory->LoadBytes(text), 0);
        EXPECT_FALSE(memory->IsReady());
        EXPECT_FALSE(memory->LastError().empty());
    }
    // No bytes at all is a case of its own, with a fixed message.
    CDSWaveObject empty;
    EXPECT_NE(empty.LoadBytes({}), 0);
    EXPECT_EQ(empty.LastError(), "the file is empty");
}

} // namespace
