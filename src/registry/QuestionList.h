#pragma once
// The question list: which sound a puzzle state's question plays, read once at start-up
// from "\Info\questions.txt" (one entry per line: puzzle, menu type, question file, sound
// name, separated by blanks). A missing file is an empty list.

#include <string>
#include <string_view>

struct QuestionEntry {
    std::string strPuzzleName;
    std::string strMenuType;  // "puzzle", "matter" or "planetmenu"
    std::string strQuestionFileName;
    std::string strSoundName;  // a global sound state
};

inline constexpr const char* kQuestionListFile = "\\Info\\questions.txt";

// Replaces the list with the entries of `path` (a full path). Lines with fewer than four
// words are logged and skipped. Returns the number of entries read.
std::size_t LoadQuestionList(const std::string& path);
// Empties the list.
void ClearQuestionList();
// The first entry of that puzzle (ignoring case), or nullptr.
const QuestionEntry* FindQuestion(std::string_view puzzleName);
