#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "FileBuffer.h"
#include "MPQDBCFieldManager.h"
#include "TempDir.h"

namespace {

std::unique_ptr<DBCField::CField> Make(const std::string& type, int position = 0)
{
    DBCField::FieldInfo_t info;
    info.position = position;
    info.typeName = type;
    return std::unique_ptr<DBCField::CField>(CMPQDBCFieldManager::CreateField(info));
}

std::string FloatBytes(float value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    return std::string(bytes, 4);
}

struct TextCase {
    const char* label;
    const char* type;
    std::string bytes;
    std::string text;
};

class FieldTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(FieldTexts, ReadAtThePositionAndAdvance)
{
    const TextCase& c = GetParam();
    CTempDir dir;
    // A marker byte after the field shows where the reader stopped.
    const std::string path = dir.Write("f.bin", c.bytes + "\x7E");
    CFileBuffer reader;
    ASSERT_EQ(reader.Open(path), 0);
    auto field = Make(c.type);
    ASSERT_TRUE(field);
    std::string text = "stale";
    EXPECT_EQ(field->GetText(text, reader, 0, 0), 0);
    EXPECT_EQ(text, c.text);
    uint8_t marker = 0;
    reader.Read(marker);
    EXPECT_EQ(marker, 0x7E);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FieldTexts,
    ::testing::Values(
        TextCase{"integer_minus_one", "integer", std::string("\xFF\xFF\xFF\xFF", 4), "-1"},
        TextCase{"integer_min", "integer", std::string("\x00\x00\x00\x80", 4), "-2147483648"},
        TextCase{"integer_positive", "integer", std::string("\x39\x30\x00\x00", 4), "12345"},
        TextCase{"amount_as_integer", "amount", std::string("\xFE\xFF\xFF\xFF", 4), "-2"},
        TextCase{"byte_ff", "byte", std::string("\xFF", 1), "255"},
        TextCase{"byte_zero", "byte", std::string("\x00", 1), "0"},
        TextCase{"bit_five", "bit", std::string("\x05\x00\x00\x00", 4), "00000101B"},
        TextCase{"bit_zero", "bit", std::string("\x00\x00\x00\x00", 4), "00000000B"},
        TextCase{"bit_256", "bit", std::string("\x00\x01\x00\x00", 4), "100000000B"},
        TextCase{"bit_top", "bit", std::string("\x00\x00\x00\x80", 4), "1" + std::string(31, '0') + "B"},
        TextCase{"float_one", "float", FloatBytes(1.0f), "1.00000"},
        TextCase{"float_half", "float", FloatBytes(0.5f), "0.500000"},
        TextCase{"float_123456", "float", FloatBytes(123456.0f), "123456."},
        TextCase{"float_exponent_large", "float", FloatBytes(1234567.0f), "1.23457e+06"},
        TextCase{"float_exponent_small", "float", FloatBytes(0.00001f), "1.00000e-05"},
        TextCase{"float_small_plain", "float", FloatBytes(0.0001f), "0.000100000"},
        TextCase{"float_negative", "float", FloatBytes(-2.5f), "-2.50000"},
        TextCase{"cstring_plain", "cstring", std::string("Hello\0", 6), "Hello"},
        TextCase{"cstring_crlf", "cstring", std::string("a\r\nb\0", 5), "a\\nb"},
        TextCase{"cstring_lone_lf", "cstring", std::string("a\nb\0", 4), "anb"},
        TextCase{"cstring_empty", "cstring", std::string("\0", 1), ""}),
    [](const auto& info) { return std::string(info.param.label); });

struct KeywordCase {
    const char* type;
    int fieldType;
    int size;
};

class FieldKeywords : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(FieldKeywords, TypeDecidesNumberAndSize)
{
    DBCField::FieldInfo_t info;
    info.position = 3;
    info.typeName = GetParam().type;
    info.size = 8;   // the attribute has no effect
    info.title = "T";
    info.skipByte = 2;
    std::unique_ptr<DBCField::CField> field(CMPQDBCFieldManager::CreateField(info));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->fieldType, GetParam().fieldType);
    EXPECT_EQ(field->info.size, GetParam().size);
    EXPECT_EQ(field->info.title, "T");
    EXPECT_EQ(field->info.position, 3);
    EXPECT_EQ(field->info.skipByte, 2);
    EXPECT_EQ(field->info.typeName, GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Keywords, FieldKeywords,
                         ::testing::Values(KeywordCase{"integer", 0, 4}, KeywordCase{"string", 1, 4},
                                           KeywordCase{"float", 2, 4}, KeywordCase{"bit", 3, 4},
                                           KeywordCase{"byte", 4, 1}, KeywordCase{"cstring", 5, 0},
                                           KeywordCase{"amount", 6, 4}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST(CreateField, RefusesMissingPositionMissingTypeAndUnknownKeywords)
{
    EXPECT_FALSE(Make("integer", -1));
    EXPECT_FALSE(Make(""));
    EXPECT_FALSE(Make("Integer"));
    EXPECT_FALSE(Make("int"));
    EXPECT_TRUE(Make("integer", -2));   // only -1 means "none given"
}

class StringFieldTest : public ::testing::Test {
protected:
    // 20 bytes of header stand-in, a record of two offsets, then the string block.
    void SetUp() override
    {
        std::string bytes(20, 'H');
        bytes += std::string("\x01\x00\x00\x00", 4) + std::string("\x40\x00\x00\x00", 4);
        bytes += std::string("\0Alpha\0", 7);
        path = dir.Write("s.dbc", bytes);
        ASSERT_EQ(reader.Open(path), 0);
        ASSERT_EQ(reader.SeekBeg(20), 0);
    }
    CTempDir dir;
    std::string path;
    CFileBuffer reader;
};

TEST_F(StringFieldTest, ReadsFromTheBlockAndReturnsBehindTheField)
{
    auto field = Make("string");
    std::string text;
    EXPECT_EQ(field->GetText(text, reader, 20, 28), 0);
    EXPECT_EQ(text, "Alpha");
    EXPECT_EQ(reader.Tell(), 24);
}

TEST_F(StringFieldTest, OffsetPastTheEndFailsAndTheReaderStaysFailed)
{
    auto field = Make("string");
    std::string text;
    ASSERT_EQ(reader.SeekBeg(24), 0);
    EXPECT_EQ(field->GetText(text, reader, 24, 28), -1);
    EXPECT_FALSE(reader.IsGood());
    auto integer = Make("integer");
    EXPECT_EQ(integer->GetText(text, reader, 0, 0), -1);
}

TEST_F(StringFieldTest, BlockOffsetsBeyondWhatTheReaderAddressesFail)
{
    auto field = Make("string");
    std::string text;
    EXPECT_EQ(field->GetText(text, reader, 20, int64_t(1) << 40), -1);
}

TEST(FieldReads, ShortReadFailsAndAmountValueReads)
{
    CTempDir dir;
    const std::string path = dir.Write("a.bin", std::string("\x02\x00\x00\x00\x01\x00", 6));
    CFileBuffer reader;
    ASSERT_EQ(reader.Open(path), 0);
    auto amount = Make("amount");
    int32_t value = -1;
    std::string text;
    EXPECT_EQ(amount->GetValue(value, text, reader, 20, 0), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(text, "2");
    EXPECT_EQ(amount->GetText(text, reader, 20, 0), -1);   // only two bytes left
    auto cstring = Make("cstring");
    EXPECT_EQ(cstring->GetText(text, reader, 0, 0), -1);
}

TEST(FieldReads, CStringWithoutNulAtTheEndFails)
{
    CTempDir dir;
    const std::string path = dir.Write("c.bin", "open ended");
    CFileBuffer reader;
    ASSERT_EQ(reader.Open(path), 0);
    std::string text;
    EXPECT_EQ(Make("cstring")->GetText(text, reader, 0, 0), -1);
}

} // namespace
