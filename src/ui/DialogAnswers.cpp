/*
 * Keeps the answers given for the start-up questions by lower-case name, checks each against the
 * fixed question list when it is added, and hands them out as dialogs ask for them, printing every
 * answer through one printer. Answers are added before the dialogs call Answer; Unasked then names
 * the answers given but never used.
 */
#include "ui/DialogAnswers.h"

#include <algorithm>
#include <cstdio>

#include "util/TextCompare.h"

namespace kiv {

const std::vector<DialogQuestion>& DialogAnswers::Questions() {
    // Built once on the first call and shared; its names and choices are lower case, which matches
    // the lowered input they are compared against.
    static const std::vector<DialogQuestion> questions = {
        {"safemode", {"safe", "normal"}},
        {"agegroup", {"easy", "normal", "hard"}},
    };
    return questions;
}

DialogAnswers::DialogAnswers(Printer printer) : m_print(std::move(printer)) {
    if (!m_print) {
        m_print = [](std::string_view line) {
            // Prints only line.size() bytes, since a string_view need not end in a null; the flush
            // puts each answer in the log at once.
            std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(stdout);
        };
    }
}

bool DialogAnswers::Add(std::string_view nameAndValue, std::string* error) {
    const auto fail = [error](std::string why) {
        if (error != nullptr) *error = std::move(why);
        return false;
    };
    // Split at the first '=': "agegroup=hard=x" gives the value "hard=x", which no choice matches.
    const std::size_t equals = nameAndValue.find('=');
    if (equals == std::string_view::npos) {
        return fail("an answer is written NAME=VALUE, not '" + std::string(nameAndValue) + "'");
    }
    const std::string name = ToLowerAscii(nameAndValue.substr(0, equals));
    const std::string value = ToLowerAscii(nameAndValue.substr(equals + 1));

    // known grows by one question per pass, so it lists every question only when no name matches,
    // the one case that uses it.
    std::string known;
    for (const DialogQuestion& question : Questions()) {
        std::string choices;
        for (const std::string& choice : question.choices) {
            choices += (choices.empty() ? "" : "|") + choice;
        }
        known += (known.empty() ? "" : ", ") + question.name + "=" + choices;
        if (question.name != name) continue;
        if (std::find(question.choices.begin(), question.choices.end(), value) ==
            question.choices.end()) {
            return fail("the answer to " + name + " is one of " + choices + ", not '" + value +
                        "'");
        }
        m_given[name] = Given{value, false};
        return true;
    }
    return fail("no dialog asks '" + name + "'; the answers are " + known);
}

std::string DialogAnswers::Answer(std::string_view name, std::string_view preselected) {
    const std::string key = ToLowerAscii(name);
    auto given = m_given.find(key);
    std::string value;
    if (given != m_given.end()) {
        // Marking the answer as asked keeps it out of Unasked.
        given->second.asked = true;
        value = given->second.value;
        m_print("answer " + key + "=" + value);
    } else {
        value = ToLowerAscii(preselected);
        m_print("answer " + key + "=" + value + " (preselected)");
    }
    return value;
}

std::vector<std::string> DialogAnswers::Unasked() const {
    std::vector<std::string> names;
    for (const auto& [name, given] : m_given) {
        if (!given.asked) names.push_back(name);
    }
    return names;
}

}  // namespace kiv
