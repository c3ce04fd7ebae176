/*
 * Keeps one process-wide list of question entries, rebuilt by LoadQuestionList from a file of
 * blank-separated words and searched in order by puzzle name, ignoring case. Loading clears the
 * list first, so a missing file leaves it empty.
 */
#include "registry/QuestionList.h"

#include <vector>

#include "util/DataFiles.h"
#include "util/StringFunctions.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

std::vector<QuestionEntry> g_questions;

}  // namespace

std::size_t LoadQuestionList(const std::string& path) {
    g_questions.clear();
    if (!FileExists(path)) return 0;
    TextStream file = OpenTextStream(path, ForReading, false);
    int lineNumber = 0;
    while (!file.AtEndOfStream()) {
        const std::string line = file.ReadLine();
        ++lineNumber;
        std::vector<std::string> words = SplitWords(line, " ");
        // A line that gives no words is skipped without a message.
        if (words.empty()) continue;
        if (words.size() < 4) {
            LogEvent("Question list " + path + " line " + std::to_string(lineNumber) +
                         " has fewer than four words; skipped",
                     10, "General");
            continue;
        }
        // Words after the fourth are ignored: "p1 puzzle q.txt snd extra" keeps the first four.
        g_questions.push_back({words[0], words[1], words[2], words[3]});
    }
    return g_questions.size();
}

void ClearQuestionList() { g_questions.clear(); }

const QuestionEntry* FindQuestion(std::string_view puzzleName) {
    for (const QuestionEntry& entry : g_questions) {
        // The first entry wins for a repeated puzzle; the returned pointer points into the vector
        // and dies at the next load or clear.
        if (kiv::EqualsNoCase(entry.strPuzzleName, puzzleName)) return &entry;
    }
    return nullptr;
}
