/*
 * Pins down how DataConfigManager reads numbers and lists from text and how it stores lists of
 * records as JSON. The number and list readers return an empty optional when any part of the text
 * is unusable. ParseJson instead returns an empty list, logging an error for a damaged text but
 * none for an absent one.
 */
#include "game/progression/DataConfigManager.h"

#include "game/progression/EquipmentSaveData.h"
#include "game/progression/ProgressionTest.h"
#include "game/progression/TalentSaveData.h"

#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

class DataConfigManagerTest : public ProgressionTest {};

// A device locale that writes decimals with a comma and groups thousands with a point.
class CommaDecimals : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: 1234567 would be written 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

// Holds the comma locale as the global one for its lifetime. The destructor puts the former locale
// back even when a failed ASSERT leaves the test early.
class DeviceLocale {
public:
    // The new locale takes ownership of the facet and deletes it with its last user, so no delete
    // is needed. std::locale::global returns the locale it replaces, which is kept for the
    // destructor.
    DeviceLocale() : previous(std::locale::global(std::locale(std::locale::classic(), new CommaDecimals))) {}
    ~DeviceLocale() { std::locale::global(previous); }
    DeviceLocale(const DeviceLocale&) = delete;
    DeviceLocale& operator=(const DeviceLocale&) = delete;

private:
    std::locale previous;
};

TEST_F(DataConfigManagerTest, NumbersReadTheSameWhateverTheDeviceLocale)
{
    DeviceLocale commaLocale;
    struct Case {
        const char* text;
        std::optional<int> whole;
        std::optional<float> number;
    };
    // Spaces around a number are accepted, a leading plus isn't. "1.000" is 1 and not a thousand,
    // even with a point as the grouping sign. 2147483648 is one more than a 32-bit int can hold
    // but fits a float, while 1e99 is too large for either.
    const std::vector<Case> cases = {
        {"12", 12, 12.0f},
        {" -3 ", -3, -3.0f},
        {"0.25", std::nullopt, 0.25f},
        {"1e-3", std::nullopt, 0.001f},
        {"1,5", std::nullopt, std::nullopt},
        {"1.000", std::nullopt, 1.0f},
        {"", std::nullopt, std::nullopt},
        {"+4", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"0x10", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"1e99", std::nullopt, std::nullopt},
        {"7up", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataConfigManager::StringToInt(c.text), c.whole);
        // The comparison is exact, so "1e-3" must give the same float as the literal 0.001f.
        EXPECT_EQ(DataConfigManager::StringToFloat(c.text), c.number);
    }
}

TEST_F(DataConfigManagerTest, ArraysAreCommaSeparatedWholeNumbers)
{
    struct Case {
        const char* text;
        std::optional<std::vector<int>> values;
    };
    // A blank text is a valid list of no values, but one blank element between or after commas
    // refuses the whole text: "1,,2" doesn't become 1, 2.
    const std::vector<Case> cases = {
        {"0,50,120", std::vector<int>{0, 50, 120}},
        {" 1 , 2 ,3 ", std::vector<int>{1, 2, 3}},
        {"", std::vector<int>{}},
        {"  ", std::vector<int>{}},
        {"7", std::vector<int>{7}},
        {"1,,2", std::nullopt},
        {"1,2,", std::nullopt},
        {"1;2", std::nullopt},
        {"1.5,2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataConfigManager::StringToArray(c.text), c.values);
    }
}

TEST_F(DataConfigManagerTest, SaveTextsAreCompactJsonInDeclarationOrderAndReadBack)
{
    const std::vector<TalentSaveData> talents = {{3, 2, true}, {1, 0, false}};
    // The name serves both as the store key and as the property around the list, so reading needs
    // the same one.
    DataConfigManager::SaveToJson("TalentDatas", talents);
    EXPECT_EQ(store().GetString("TalentDatas"),
              R"({"TalentDatas":[{"ID":3,"Level":2,"Unlock":true},{"ID":1,"Level":0,"Unlock":false}]})");
    const auto back = DataConfigManager::ParseJson<TalentSaveData>("TalentDatas");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].ID, 3);
    EXPECT_EQ(back[0].Level, 2);
    EXPECT_TRUE(back[0].Unlock);
    EXPECT_FALSE(back[1].Unlock);

    DataConfigManager::SaveToJson("EquipDatas", std::vector<EquipmentSaveData>{});
    EXPECT_EQ(store().GetString("EquipDatas"), R"({"EquipDatas":[]})");

    engine::LogCapture log;
    EXPECT_TRUE(DataConfigManager::ParseJson<EquipmentSaveData>("NoSuchKey").empty());
    EXPECT_TRUE(log.errors().empty()) << "an absent text is not an error";
}

TEST_F(DataConfigManagerTest, AnAbsurdlyLongStoredTextIsQuotedOnlyInPart)
{
    // The brace is never closed, so parsing fails. The text has 10,001 characters, yet the error
    // line must stay below 300.
    const std::string stored = "{" + std::string(10000, 'x');
    store().SetString("EquipDatas", stored);
    engine::LogCapture log;
    EXPECT_TRUE(DataConfigManager::ParseJson<EquipmentSaveData>("EquipDatas").empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_LT(log.errors()[0].size(), 300u);
}

TEST_F(DataConfigManagerTest, ADeeplyNestedStoredTextIsRefusedWithoutExhaustingTheStack)
{
    // The brackets balance, so the text is well-formed and its depth of 200,000 is the difficulty:
    // a parser that calls itself for each level would use up the stack.
    const std::string stored = "{\"EquipDatas\":[" + std::string(200000, '[') + std::string(200000, ']') + "]}";
    store().SetString("EquipDatas", stored);
    engine::LogCapture log;
    EXPECT_TRUE(DataConfigManager::ParseJson<EquipmentSaveData>("EquipDatas").empty());
    EXPECT_EQ(log.errors().size(), 1u);
}

} // namespace
} // namespace game
