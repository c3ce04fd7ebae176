#pragma once
// Answers to the start-up dialogs for runs without a display: each dialog asked takes the
// answer given for it ("--answer safemode=normal") or else its preselected choice, and every
// answer is printed, so a headless run never waits and its log says what was chosen.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// A question a dialog asks and the answers it takes.
struct DialogQuestion {
    std::string name;
    std::vector<std::string> choices;
};

class DialogAnswers {
public:
    using Printer = std::function<void(std::string_view line)>;

    // The questions of the start-up dialogs: "safemode" (safe, normal) and "agegroup"
    // (easy, normal, hard).
    static const std::vector<DialogQuestion>& Questions();

    // Answers are printed to standard output unless another printer is given.
    explicit DialogAnswers(Printer printer = {});

    // Takes "NAME=VALUE" for one of the questions, names and values ignoring case. False,
    // with the reason in `error`, for anything else; a later answer to the same question
    // replaces an earlier one.
    bool Add(std::string_view nameAndValue, std::string* error = nullptr);

    // The answer to the question: the one given, else `preselected`; printed as
    // "answer NAME=VALUE", with "(preselected)" when none was given. Values come back in
    // lower case.
    std::string Answer(std::string_view name, std::string_view preselected);

    // The questions answered on the command line that no dialog has asked (yet).
    std::vector<std::string> Unasked() const;

private:
    struct Given {
        std::string value;
        bool asked = false;
    };
    Printer m_print;
    std::map<std::string, Given> m_given;  // by lower-case name
};

}  // namespace kiv
