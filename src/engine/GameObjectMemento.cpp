/*
 * Reads and writes the nested text form of a memento tree. LoadBlock takes a block's five header
 * lines, then reads until end, treating any other line as a child's begin and loading that child
 * one level deeper. Past kMaxDepth the child is read past by SkipBlock, which tracks nesting with
 * a counter. SaveToFile writes the same layout depth-first, starting each block with the begin
 * line the loader expects its caller to have consumed.
 */
#include "engine/GameObjectMemento.h"

#include <string>
#include <string_view>

#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/SourceLine.h"
#include "util/TestingObject.h"
#include "util/TextCompare.h"

namespace {

// Leaves line untouched when the stream has ended.
bool NextLine(TextStream& stream, std::string& line) {
    if (stream.AtEndOfStream()) return false;
    line = stream.ReadLine();
    return true;
}

void LogProblem(const std::string& objectName, std::string_view problem) {
    LogEvent("Memento of '" + objectName + "': " + std::string(problem), 10, "General");
}

// Example: 0.5 reads as true and 0 as false, while yes is logged with the current source line and
// read as false.
bool ReadVisibility(const std::string& text, const std::string& objectName) {
    if (kiv::EqualsNoCase(text, "True")) return true;
    if (kiv::EqualsNoCase(text, "False")) return false;
    double number = 0;
    if (kiv::ParseDecimal(text, number)) return number != 0;
    const std::string where = kiv::CurrentSourceLine();
    LogProblem(objectName, (where.empty() ? std::string() : where + ": ") + "visibility '" + text +
                               "' is not a boolean, read as False");
    return false;
}

// Reads past the rest of a block (header lines, nested blocks, "end") without recursion.
// False when the stream ends first.
bool SkipBlock(TextStream& stream) {
    // Counts the same five header lines LoadBlock reads. Example, skipping a child with one
    // grandchild: five header lines are read, then begin raises open to 2 and five more header
    // lines follow, then two end lines bring open to 0.
    constexpr int kHeaderLines = 5;
    int open = 1;
    int headerLeft = kHeaderLines;
    std::string line;
    while (open > 0) {
        if (!NextLine(stream, line)) return false;
        if (headerLeft > 0) {
            --headerLeft;
        } else if (kiv::EqualsNoCase(line, "end")) {
            --open;
        } else {
            ++open;
            headerLeft = kHeaderLines;
        }
    }
    return true;
}

}  // namespace

bool GameObjectMemento::LoadFromFile(TextStream& stream) { return LoadBlock(stream, 0); }

bool GameObjectMemento::LoadBlock(TextStream& stream, int depth) {
    const std::string cutShort = "the stream ends before the block's \"end\"";
    std::string x, y, visible;
    if (!NextLine(stream, m_strObjectName) || !NextLine(stream, m_strCurrentState) ||
        !NextLine(stream, x) || !NextLine(stream, y) || !NextLine(stream, visible)) {
        LogProblem(m_strObjectName, cutShort);
        return false;
    }
    // x and y are the two lines before the visibility just read; the saved game's reader
    // marks the file.
    kiv::SourceLine::MoveTo(stream.LinesRead() - 2);
    m_nCurrentX = kiv::ReadNumber(x);
    kiv::SourceLine::MoveTo(stream.LinesRead() - 1);
    m_nCurrentY = kiv::ReadNumber(y);
    kiv::SourceLine::MoveTo(stream.LinesRead());
    m_bIsVisible = ReadVisibility(visible, m_strObjectName);

    std::string line;
    while (NextLine(stream, line)) {
        if (kiv::EqualsNoCase(line, "end")) return true;

        // Any other line stands for a child's "begin".
        if (depth + 1 >= kMaxDepth) {
            LogProblem(m_strObjectName, "children nested too deep are skipped");
            // A stream that ends inside the skipped block falls through to the cut-short report
            // below.
            if (!SkipBlock(stream)) break;
            continue;
        }
        auto child = std::make_shared<GameObjectMemento>();
        // A child cut short has already logged why; the enclosing blocks just stop.
        const bool complete = child->LoadBlock(stream, depth + 1);
        const std::string childName = child->m_strObjectName;
        // The duplicate is dropped only after its whole block has been read, so the stream stays
        // in step.
        if (!m_ptrMementoChildren.Add(childName, std::move(child))) {
            LogProblem(m_strObjectName, "duplicate child '" + childName + "' ignored");
        }
        if (!complete) return false;
    }
    LogProblem(m_strObjectName, cutShort);
    return false;
}

void GameObjectMemento::SaveToFile(TextStream& stream) const {
    stream.WriteLine("begin");
    stream.WriteLine(m_strObjectName);
    stream.WriteLine(m_strCurrentState);
    stream.WriteLine(std::to_string(m_nCurrentX));
    stream.WriteLine(std::to_string(m_nCurrentY));
    stream.WriteLine(m_bIsVisible ? "True" : "False");
    for (const auto& entry : m_ptrMementoChildren) {
        if (entry.item) entry.item->SaveToFile(stream);
    }
    stream.WriteLine("end");
}
