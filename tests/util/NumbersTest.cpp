/*
 * Checks RoundHalfEven and the number parser ReadNumber. RoundHalfEven sends exact ties to the
 * even neighbour. ReadNumber turns text into an int16 value, rounding either down or half-even,
 * clamping values that are out of range and reading bad text as 0. Both clamping and bad text
 * write to the event log.
 */
#include "util/Numbers.h"

#include "TempProgramFolder.h"
#include "util/TestingObject.h"

TEST(Numbers, RoundHalfEven) {
    struct Case {
        double value;
        std::int64_t expected;
    } cases[] = {{2.5, 2},    {3.5, 4},    {-2.5, -2}, {-0.5, 0}, {0.5, 0},   {1.5, 2},
                 {2.4999, 2}, {2.5001, 3}, {-1.6, -2}, {7.0, 7},  {-3.5, -4}, {0.0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(kiv::RoundHalfEven(c.value), c.expected) << "for " << c.value;
    }
}

class ReadNumberTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // ReadNumber reports through g_ptrEventLog, so each test installs a fresh log writing
        // general.txt in m_user with threshold 10.
        g_ptrEventLog = std::make_unique<TestingObject>();
        g_ptrEventLog->Initialize("general", "general.txt", nullptr, 10);
    }
    std::string Log() { return Get(m_user / "general.txt"); }
};

TEST_F(ReadNumberTest, RoundsClampsAndRejects) {
    using kiv::Rounding;
    // Down rounds toward minus infinity, so -0.5 gives -1. 32767.6 rounds half-even to 32768,
    // which is clamped to 32767 and logged. Trailing letters, hex, inf, two points or a lone sign
    // read as 0.
    struct Case {
        const char* text;
        Rounding rounding;
        std::int16_t expected;
        bool logged;
    } cases[] = {
        {"2.9", Rounding::Down, 2, false},
        {"-0.5", Rounding::Down, -1, false},
        {"2.9", Rounding::HalfEven, 3, false},
        {"2.5", Rounding::HalfEven, 2, false},
        {"-0.5", Rounding::HalfEven, 0, false},
        {" 12 ", Rounding::HalfEven, 12, false},
        {"+7", Rounding::HalfEven, 7, false},
        {".5", Rounding::HalfEven, 0, false},
        {"1e3", Rounding::HalfEven, 1000, false},
        {"32767", Rounding::HalfEven, 32767, false},
        {"40000", Rounding::HalfEven, 32767, true},
        {"-32769", Rounding::Down, -32768, true},
        {"32767.6", Rounding::HalfEven, 32767, true},
        {"abc", Rounding::HalfEven, 0, true},
        {"", Rounding::Down, 0, true},
        {"12abc", Rounding::HalfEven, 0, true},
        {"0x10", Rounding::HalfEven, 0, true},
        {"inf", Rounding::HalfEven, 0, true},
        {"1.2.3", Rounding::HalfEven, 0, true},
        {"-", Rounding::HalfEven, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // Only whether the log changed is compared, not what it says.
        std::string before = Log();
        EXPECT_EQ(kiv::ReadNumber(c.text, c.rounding), c.expected);
        EXPECT_EQ(Log() != before, c.logged) << "log: " << Log().substr(before.size());
    }
}
