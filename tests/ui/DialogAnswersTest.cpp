// Answers to the dialogs of a headless run: given on the command line or preselected,
// always printed.
#include "ui/DialogAnswers.h"

#include <gtest/gtest.h>

namespace {

class DialogAnswersTest : public ::testing::Test {
protected:
    std::vector<std::string> m_printed;
    // m_printed is declared first, so it already exists when m_answers is built with a callback
    // that appends to it.
    kiv::DialogAnswers m_answers{[this](std::string_view line) { m_printed.emplace_back(line); }};
};

TEST_F(DialogAnswersTest, AGivenAnswerIsTakenAndPrinted) {
    // Names and values are stored in lower case; the later agegroup answer replaces the earlier
    // one. Unasked lists given answers not yet asked for, in sorted order.
    ASSERT_TRUE(m_answers.Add("SafeMode=Normal"));
    ASSERT_TRUE(m_answers.Add("agegroup=easy"));
    ASSERT_TRUE(m_answers.Add("agegroup=hard")) << "a later answer replaces an earlier one";
    EXPECT_EQ(m_answers.Unasked(), (std::vector<std::string>{"agegroup", "safemode"}));

    // A given answer wins over the default passed in. It is printed as "answer name=value" and no
    // longer counts as unasked.
    EXPECT_EQ(m_answers.Answer("safemode", "safe"), "normal");
    EXPECT_EQ(m_answers.Answer("AgeGroup", "normal"), "hard");
    EXPECT_EQ(m_printed,
              (std::vector<std::string>{"answer safemode=normal", "answer agegroup=hard"}));
    EXPECT_TRUE(m_answers.Unasked().empty());
}

TEST_F(DialogAnswersTest, WithoutAnAnswerThePreselectedChoiceIsTaken) {
    // Without a given answer, the default is lower-cased, returned and printed with
    // "(preselected)".
    EXPECT_EQ(m_answers.Answer("safemode", "Safe"), "safe");
    EXPECT_EQ(m_printed, (std::vector<std::string>{"answer safemode=safe (preselected)"}));
}

// Refused input stores nothing: text without '=', a value not among the choices, an empty value
// and a name no dialog asks. The error names the valid choices.
TEST_F(DialogAnswersTest, UnknownQuestionsAndChoicesAreRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"safemode", "NAME=VALUE"},
        {"safemode=maybe", "one of safe|normal"},
        {"agegroup=", "one of easy|normal|hard"},
        {"colour=red", "no dialog asks 'colour'; the answers are safemode=safe|normal, agegroup="},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(m_answers.Add(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
    EXPECT_TRUE(m_answers.Unasked().empty());
    EXPECT_EQ(m_answers.Answer("safemode", "safe"), "safe");
}

}  // namespace
