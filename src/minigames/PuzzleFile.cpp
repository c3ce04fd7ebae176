/*
 * Reads a puzzle layout: six header lines, whose third and fourth give the rows and columns in
 * use, then piece blocks until endobjectdefinitions. Each block is two opening lines, 19 field
 * lines in Field order, layer names up to endlayers, and one closing line. Problems go into the
 * result with file and line rather than stopping the read. A bad number, an off-grid position or
 * an unknown type skips only that piece, while a file that ends early stops reading and keeps the
 * pieces already read.
 */
#include "minigames/PuzzleFile.h"

#include <array>
#include <string_view>

#include "util/DataFiles.h"
#include "util/Numbers.h"
#include "util/SourceLine.h"
#include "util/TextCompare.h"

namespace {

// Lines of the block after its two opening lines, up to the layers.
constexpr int kBlockLines = 19;

// The index of each field line within a block; blockLine plus the index is that line's number in
// the file.
enum Field {
    kType = 0,
    kVelocityX,
    kVelocityY,
    kAccelerationX,
    kAccelerationY,
    kMass,
    kMovable,
    kX,
    kY,
    kColumn,
    kRow,
    kTemperature,
    kState,
    kVisible,
    kSubType,
    kSkipped1,
    kSkipped2,
    kTag,
    kSkipped3,
};

// Counts the lines read, so Line() is the 1-based number of the last line, or 0 before any.
class LineReader {
public:
    explicit LineReader(TextStream& stream) : m_stream(stream) {}
    // False at the end of the file.
    bool Next(std::string& line) {
        if (m_stream.AtEndOfStream()) return false;
        line = m_stream.ReadLine();
        ++m_line;
        return true;
    }
    int Line() const { return m_line; }

private:
    TextStream& m_stream;
    int m_line = 0;
};

struct NumberField {
    Field field;
    const char* what;
};

// The fields that must read as decimals; every one is checked, so each bad field gets its own
// problem.
constexpr std::array<NumberField, 10> kNumbers = {{
    {kVelocityX, "velocity x"},
    {kVelocityY, "velocity y"},
    {kAccelerationX, "acceleration x"},
    {kAccelerationY, "acceleration y"},
    {kMass, "mass"},
    {kX, "x"},
    {kY, "y"},
    {kColumn, "column"},
    {kRow, "row"},
    {kTemperature, "temperature"},
}};

// The number on line `line` of `file`; a message about it names them.
std::int16_t Whole(const std::string& text, const std::string& file, int line) {
    const kiv::SourceLine at(file, line);
    return kiv::ReadNumber(text);
}

// A real number plus an origin, rounded as every data number is.
std::int16_t Shifted(const std::string& text, std::int16_t origin) {
    double value = 0;
    // The origin is added before rounding: "2.5" gives 2 with origin 0 but 4 with origin 1, since
    // 3.5 rounds to even.
    kiv::ParseDecimal(text, value);
    return kiv::Saturate16(kiv::RoundHalfEven(value + origin));
}

}  // namespace

PuzzleFileContents ReadPuzzleFile(TextStream& stream, const std::string& fileName,
                                  std::int16_t originX, std::int16_t originY,
                                  const std::function<bool(const std::string&)>& knownType) {
    PuzzleFileContents out;
    auto problem = [&](int line, std::string what) {
        out.problems.push_back({fileName, line, std::move(what)});
    };
    LineReader reader(stream);
    std::string line;

    // The header lines are kept whole.
    for (int i = 0; i < 6; ++i) {
        if (!reader.Next(line)) {
            problem(reader.Line(), "the file ends inside its six header lines");
            return out;
        }
        out.header.push_back(line);
    }
    auto inUse = [&](int index, std::int16_t most, const char* what) -> std::int16_t {
        double value = 0;
        if (!kiv::ParseDecimal(out.header[index], value)) {
            problem(index + 1, "the " + std::string(what) + " in use, '" + out.header[index] +
                                   "', is not a number; none are in use");
            return 0;
        }
        const std::int16_t count = Whole(out.header[index], fileName, index + 1);
        if (count < 0 || count > most) {
            problem(index + 1, "the " + std::string(what) + " in use, " + out.header[index] +
                                   ", are not within 0 to " + std::to_string(most));
        }
        return count;
    };
    out.rows = inUse(2, kPuzzleRows, "rows");
    out.columns = inUse(3, kPuzzleColumns, "columns");

    while (true) {
        std::string opening;
        // Only the second of the two opening lines is compared, while the first is read and
        // dropped. A file that ends on either line is reported.
        if (!reader.Next(opening) || !reader.Next(opening)) {
            problem(reader.Line(), "the file ends without endobjectdefinitions");
            break;
        }
        if (kiv::EqualsNoCase(opening, "endobjectdefinitions")) break;

        const int blockLine = reader.Line() + 1;
        std::array<std::string, kBlockLines> fields;
        std::vector<std::string> layers;
        bool complete = true;
        for (std::string& field : fields) {
            if (!reader.Next(field)) {
                complete = false;
                break;
            }
        }
        // endlayers, in any case, closes the list; a file that ends before it drops the whole
        // block.
        while (complete) {
            if (!reader.Next(line)) {
                complete = false;
            } else if (kiv::EqualsNoCase(line, "endlayers")) {
                break;
            } else {
                layers.push_back(line);
            }
        }
        if (!complete) {
            problem(blockLine, "the file ends inside the block of '" + fields[kType] +
                                   "'; the block is dropped");
            break;
        }
        // The closing line is read but not used; its absence is reported only after this piece is
        // kept.
        const bool closed = reader.Next(line);

        bool good = true;
        // There is no break, so every bad number is reported before the piece is skipped.
        for (const NumberField& number : kNumbers) {
            double value = 0;
            if (!kiv::ParseDecimal(fields[number.field], value)) {
                problem(blockLine + number.field, std::string("the ") + number.what + " '" +
                                                      fields[number.field] +
                                                      "' is not a number; the piece is skipped");
                good = false;
            }
        }
        auto flag = [&](Field field, const char* what) {
            // True, in any case, is true; anything else is false, and only text other than False
            // is reported.
            if (kiv::EqualsNoCase(fields[field], "True")) return true;
            if (!kiv::EqualsNoCase(fields[field], "False")) {
                problem(blockLine + field, std::string("'") + fields[field] + "' for " + what +
                                               " is neither True nor False; read as False");
            }
            return false;
        };
        auto whole = [&](Field field) { return Whole(fields[field], fileName, blockLine + field); };
        // Both flags are read even for a skipped piece, so their problems are still reported.
        const bool movable = flag(kMovable, "movable");
        const bool visible = flag(kVisible, "visible");
        if (good) {
            const std::int16_t column = whole(kColumn);
            const std::int16_t row = whole(kRow);
            // The position must lie inside the grid, from 0 to one less than the column and row
            // counts, unlike the header counts, which may equal them.
            if (column < 0 || column >= kPuzzleColumns || row < 0 || row >= kPuzzleRows) {
                problem(blockLine + kColumn, "the grid position (" + fields[kColumn] + ", " +
                                                 fields[kRow] +
                                                 ") is off the 12 x 8 grid; the piece is skipped");
                good = false;
            }
        }
        // The type is checked only for pieces that passed so far, so an unknown type is not
        // reported on a piece already skipped.
        if (good && !knownType(fields[kType])) {
            problem(blockLine, "the type '" + fields[kType] +
                                   "' has no state in the piece data; the piece is skipped");
            good = false;
        }
        if (good) {
            PuzzlePieceDefinition piece;
            piece.line = blockLine;
            PuzzlePieceMemento& r = piece.record;
            r.m_strType = fields[kType];
            r.m_nVelocityX = whole(kVelocityX);
            r.m_nVelocityY = whole(kVelocityY);
            r.m_nAccelerationX = whole(kAccelerationX);
            r.m_nAccelerationY = whole(kAccelerationY);
            r.m_nMass = whole(kMass);
            r.m_bMovable = movable;
            r.m_nXPos = Shifted(fields[kX], originX);
            r.m_nYPos = Shifted(fields[kY], originY);
            r.m_nGridPosX = whole(kColumn);
            r.m_nGridPosY = whole(kRow);
            r.m_nTemperature = whole(kTemperature);
            r.m_strState = fields[kState];
            r.m_bVisible = visible;
            r.m_strSubType = fields[kSubType];
            r.m_nAngle = 0;
            r.m_strTag = fields[kTag];
            for (const std::string& name : layers) {
                // Each layer line serves as both the name and the value.
                variable layer;
                layer.m_strName = name;
                layer.m_pValue = name;
                r.m_ptrLayers.push_back(std::move(layer));
            }
            out.pieces.push_back(std::move(piece));
        }
        if (!closed) {
            problem(reader.Line(), "the file ends after endlayers, without the closing line");
            break;
        }
    }
    return out;
}
