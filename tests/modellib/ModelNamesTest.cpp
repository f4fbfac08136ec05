// Names the library derives: narrowing and widening, skin names, texture
// files and the folder of the .x file.
#include "ModelNames.h"

#include <gtest/gtest.h>

namespace {

// Checks the string helpers that turn names stored in a model, and wide paths, into names for
// files. Each test feeds fixed inputs to one or two helpers and compares the exact bytes that come
// back. The tests share no state and touch no files, so they can run in any order.
TEST(ModelNamesTest, NarrowKeepsTheLowEightBitsAndWideningKeepsEveryByte)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    EXPECT_EQ(all, ModelNames::Narrow(ModelNames::Widen(all)));
    // A signed char holding 0xE9 is negative, so widening must go through an unsigned value or the
    // sign would spread into the upper bits.
    EXPECT_EQ(static_cast<wchar_t>(0xE9), ModelNames::Widen("\xE9")[0]);
    // 0x141 loses its high bits and leaves 0x41, the letter A.
    EXPECT_EQ("A", ModelNames::Narrow(std::wstring(1, static_cast<wchar_t>(0x141))));
}

TEST(ModelNamesTest, SkinNameReplacesFromTheLastDot)
{
    // The search for the dot ignores folders: in the third row the last dot is in "Bear.v2", so
    // the file name after it is cut off too. Without any dot the call fails.
    const struct {
        const wchar_t* model;
        bool ok;
        const wchar_t* skin;
    } cases[] = {
        {L"Creature\\Bear\\Bear.m2", true, L"Creature\\Bear\\Bear00.skin"},
        {L"Bear.M2", true, L"Bear00.skin"},
        {L"Creature\\Bear.v2\\Bear", true, L"Creature\\Bear00.skin"},
        {L"a.b.m2", true, L"a.b00.skin"},
        {L".m2", true, L"00.skin"},
        {L"Creature\\Bear\\Bear", false, L""},
        {L"", false, L""},
    };
    for (const auto& c : cases) {
        std::wstring skin;
        EXPECT_EQ(c.ok, ModelNames::SkinName(c.model, skin)) << ModelNames::Narrow(c.model);
        if (c.ok) {
            EXPECT_EQ(std::wstring(c.skin), skin);
        }
    }
}

TEST(ModelNamesTest, TextureFileIsThePlainNameWithPNG)
{
    // Both slashes separate, and the extension is kept with .PNG added. An empty last part, "." or
    // ".." gives no name, while "..." counts as an ordinary one.
    const struct {
        const char* stored;
        const char* file;
    } cases[] = {
        {"Creature\\Bear\\BearSkin.blp", "BearSkin.blp.PNG"},
        {"BearSkin.blp", "BearSkin.blp.PNG"},
        {"\\BearSkin.blp", "BearSkin.blp.PNG"},
        {"a/b\\c/d.blp", "d.blp.PNG"},
        {"..\\..\\etc\\passwd", "passwd.PNG"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"Creature\\..", ""},
        {"Creature/", ""},
        {"...", "....PNG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.file, ModelNames::TextureFileName(c.stored)) << c.stored;
}

TEST(ModelNamesTest, PngNamesReplaceTheExtensionAndTextIsMadeUTF8)
{
    EXPECT_EQ("BearSkin.png", ModelNames::TexturePngName("Creature\\Bear\\BearSkin.blp"));
    EXPECT_EQ("Skin.v2.png", ModelNames::TexturePngName("Skin.v2.blp"));
    EXPECT_EQ("NoDot.png", ModelNames::TexturePngName("NoDot"));
    // A quote in the name gives an empty result, as does a path without a last part.
    EXPECT_EQ("", ModelNames::TexturePngName("Tex\\Quo\"te.blp"));
    EXPECT_EQ("", ModelNames::TexturePngName("Tex\\"));

    EXPECT_EQ("Gr\xC3\xBCn", ModelNames::ValidUTF8("Gr\xC3\xBCn")) << "valid UTF-8 stays";
    EXPECT_EQ("Gr\xC3\xBCn", ModelNames::ValidUTF8("Gr\xFCn")) << "a Latin-1 byte becomes its character";
    // Bytes that form no valid sequence are converted one by one: C0 becomes C3 80 and AF becomes
    // C2 AF.
    EXPECT_EQ("\xC3\x80\xC2\xAF", ModelNames::ValidUTF8("\xC0\xAF")) << "no overlong forms";
    EXPECT_EQ("\xC3\xAD\xC2\xA0\xC2\x80", ModelNames::ValidUTF8("\xED\xA0\x80")) << "no surrogates";
    EXPECT_EQ("a\xC3\xA2\xC2\x82", ModelNames::ValidUTF8("a\xE2\x82")) << "a sequence cut short";
    EXPECT_EQ("\xF0\x9F\x98\x80", ModelNames::ValidUTF8("\xF0\x9F\x98\x80"));
}

TEST(ModelNamesTest, WidePathsBecomeUTF8)
{
    std::string path;
    ASSERT_TRUE(ModelNames::PlatformPath(L"/tmp/M\u00FCller/\u0416.x", path));
    EXPECT_EQ("/tmp/M\xC3\xBCller/\xD0\x96.x", path);
    // Needs a wchar_t wide enough to hold this character in one unit.
    ASSERT_TRUE(ModelNames::PlatformPath(std::wstring(1, static_cast<wchar_t>(0x1F600)), path));
    EXPECT_EQ("\xF0\x9F\x98\x80", path);
    EXPECT_FALSE(ModelNames::PlatformPath(std::wstring(1, static_cast<wchar_t>(0xDC80)), path));
}

TEST(ModelNamesTest, FolderEndsAtTheLastSlash)
{
    // The slash stays, so a file name can be appended directly; an empty folder means the path had
    // none. Unlike in texture names, a backslash does not separate.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"out/cube.x", "out/"},
        {"/tmp/a/b.x", "/tmp/a/"},
        {"cube.x", ""},
        {"out\\cube.x", ""},
        {"/cube.x", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.folder, ModelNames::Folder(c.path)) << c.path;
}

} // namespace
