/*
 * Checks the text form of GameObjectMemento trees and the layer and copy rules of
 * PuzzlePieceMemento. A block is "begin", then the name, state, x, y and visibility lines, then
 * any nested child blocks, then "end", with every line ending in CRLF. SaveToFile writes a block,
 * and LoadFromFile reads one once the caller has consumed its "begin" line. The fixture gives each
 * test a temporary program folder and a fresh event log, and tests read that log to see what a
 * read reported. Describe and Depth turn a tree into text and a height, so whole trees are
 * compared in one assertion.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "TempProgramFolder.h"
#include "engine/GameObject.h"
#include "engine/GameObjectMemento.h"
#include "engine/PuzzlePieceMemento.h"
#include "util/DataFiles.h"
#include "util/TestingObject.h"

namespace {

// Builds one memento with no children; x and y are int16, so callers can pass the limits -32768
// and 32767 directly.
std::shared_ptr<GameObjectMemento> Make(const std::string& name, const std::string& state,
                                        std::int16_t x, std::int16_t y, bool visible) {
    auto memento = std::make_shared<GameObjectMemento>();
    memento->m_strObjectName = name;
    memento->m_strCurrentState = state;
    memento->m_nCurrentX = x;
    memento->m_nCurrentY = y;
    memento->m_bIsVisible = visible;
    return memento;
}

GameObjectMemento& AddChild(GameObjectMemento& parent, std::shared_ptr<GameObjectMemento> child) {
    // The reference is taken before the move, because after std::move the local shared_ptr is
    // empty. The child's name becomes its key, and the returned reference lets a caller attach
    // grandchildren to it.
    GameObjectMemento& ref = *child;
    parent.m_ptrMementoChildren.Add(ref.m_strObjectName, std::move(child));
    return ref;
}

// The whole tree, one line per object indented by depth, each child with the key it is
// listed under, so a failed comparison shows where the trees part.
std::string Describe(const GameObjectMemento& m, const std::string& key = "-",
                     const std::string& indent = "") {
    // The root is shown under the key "-" and each level adds two spaces, so a room with a lamp
    // child gives "[-] room | ...\n  [lamp] lamp | ...\n".
    std::string text = indent + "[" + key + "] " + m.m_strObjectName + " | " + m.m_strCurrentState +
                       " | " + std::to_string(m.m_nCurrentX) + "," + std::to_string(m.m_nCurrentY) +
                       " | " + (m.m_bIsVisible ? "shown" : "hidden") + "\n";
    for (const auto& entry : m.m_ptrMementoChildren) {
        text += Describe(*entry.item, entry.key, indent + "  ");
    }
    return text;
}

int Depth(const GameObjectMemento& m) {
    // A memento without children counts as 1; the hallway tree below, with knob under Door, gives
    // 3.
    int deepest = 0;
    for (const auto& entry : m.m_ptrMementoChildren)
        deepest = std::max(deepest, Depth(*entry.item));
    return deepest + 1;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // Each search starts one past the last hit, so every start position is counted; tests use this
    // to check that a message was logged exactly once.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

class MementoTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        // Each test starts with an event log of its own, and TearDown drops that log before the
        // folder goes.
        CreateGameEventLog();
    }
    void TearDown() override {
        DropGameEventLog();
        TempProgramFolder::TearDown();
    }

    // A fresh, empty event log.
    static void RestartLog() {
        // Table tests call this for each case, so a case's log check sees only that case's
        // messages.
        DropGameEventLog();
        CreateGameEventLog();
    }

    // Reads one block from `stream` as a caller does: the "begin" line first.
    static bool ReadBlock(TextStream& stream, GameObjectMemento& memento) {
        // LoadFromFile expects the caller to have consumed "begin". EXPECT is used rather than
        // ASSERT so that the read still runs when that line is wrong.
        EXPECT_EQ(stream.ReadLine(), "begin");
        return memento.LoadFromFile(stream);
    }
};

TEST_F(MementoTest, WritesTheBlockExactly) {
    auto room = Make("room", "door open", -5, 12, true);
    AddChild(*room, Make("lamp", "off", 0, 0, false));
    {
        TextStream stream = OpenTextStream(AppPath("\\Saved\\room.txt"), ForWriting, true);
        // Close is checked so a failed write shows, and the scope ends the stream before Get reads
        // the file back.
        room->SaveToFile(stream);
        ASSERT_TRUE(stream.Close());
    }
    // Numbers keep their sign, visibility is written as True or False, the child's block sits
    // inside its parent's block before the parent's "end", and the last line also ends in CRLF.
    EXPECT_EQ(Get(m_user / "Saved" / "room.txt"),
              "begin\r\nroom\r\ndoor open\r\n-5\r\n12\r\nTrue\r\n"
              "begin\r\nlamp\r\noff\r\n0\r\n0\r\nFalse\r\nend\r\n"
              "end\r\n");
}

TEST_F(MementoTest, ThreeLevelTreeReadsBackAsWritten) {
    auto screen = Make("hallway", "default", 0, 0, true);
    GameObjectMemento& door = AddChild(*screen, Make("Door", "closed", 120, -40, true));
    AddChild(door, Make("knob", "turning", 5, 6, false));
    AddChild(door, Make("hinge", "squeak-owww", -1, -1, true));
    // The window covers the int16 limits and an empty state line.
    AddChild(*screen, Make("window", "", 32767, -32768, false));
    auto after = Make("next screen", "default", 1, 2, true);
    {
        // Two blocks in one file, as the saved game holds several screens.
        TextStream stream = OpenTextStream(AppPath("\\Saved\\tree.txt"), ForWriting, true);
        screen->SaveToFile(stream);
        after->SaveToFile(stream);
        ASSERT_TRUE(stream.Close());
    }

    TextStream stream = OpenTextStream(AppPath("\\Saved\\tree.txt"), ForReading, false);
    GameObjectMemento readScreen, readAfter;
    EXPECT_TRUE(ReadBlock(stream, readScreen));
    // The second read finds its "begin" only if the first read stopped right after its own "end".
    EXPECT_TRUE(ReadBlock(stream, readAfter)) << "the first block left the stream at its end";
    EXPECT_TRUE(stream.AtEndOfStream());

    EXPECT_EQ(Describe(readScreen), Describe(*screen));
    EXPECT_EQ(Describe(readAfter), Describe(*after));
    EXPECT_EQ(Depth(readScreen), 3);
    // Door was added under the key "Door", and a lookup with "DOOR" still finds it.
    EXPECT_NE(readScreen.m_ptrMementoChildren.Find("DOOR"), nullptr) << "keys ignore case";
    EXPECT_EQ(Log(), "");
}

TEST_F(MementoTest, ReadsFieldsLeniently) {
    // Each case supplies the x, y, visibility and end lines of a lamp block; logged is a substring
    // that must appear in the log, or "" when nothing may be logged.
    struct Case {
        const char* x;
        const char* y;
        const char* visible;
        const char* end;
        std::int16_t expectedX, expectedY;
        bool expectedVisible;
        const char* logged;  // "" for a quiet read
    } cases[] = {
        {"12", "-3", "True", "end", 12, -3, true, ""},
        {"0", "0", "TRUE", "END", 0, 0, true, ""},
        {"0", "0", "false", "End", 0, 0, false, ""},
        // A flag stored as a number: -1 is true, 0 false.
        {"0", "0", "-1", "end", 0, 0, true, ""},
        {"0", "0", "0", "end", 0, 0, false, ""},
        {"7.5", "8.5", "1", "end", 8, 8, true, ""},
        {"12abc", "3", "True", "end", 0, 3, true, "Malformed number '12abc' read as 0"},
        {"", "99999", "True", "end", 0, 32767, true, "Malformed number '' read as 0"},
        {"1", "2", "yes", "end", 1, 2, false, "visibility 'yes' is not a boolean"},
        {"1", "2", "", "end", 1, 2, false, "visibility '' is not a boolean"},
    };
    // Traces from the table: 7.5 and 8.5 both read as 8 because halves round to even, 99999 reads
    // as 32767 (the int16 maximum), "1" reads as true, and "END" and "End" are accepted as the end
    // line. A malformed number reads as 0 and a non-boolean visibility as false, and each of these
    // is logged.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y + " " + c.visible + " " + c.end);
        RestartLog();
        TextStream stream =
            TextStream::Reader(std::string("begin\r\nlamp\r\non\r\n") + c.x + "\r\n" + c.y +
                               "\r\n" + c.visible + "\r\n" + c.end + "\r\n");
        GameObjectMemento lamp;
        // Every case returns true, so lenient number reads and bad visibility lines never stop the
        // read.
        EXPECT_TRUE(ReadBlock(stream, lamp));
        EXPECT_EQ(lamp.m_nCurrentX, c.expectedX);
        EXPECT_EQ(lamp.m_nCurrentY, c.expectedY);
        EXPECT_EQ(lamp.m_bIsVisible, c.expectedVisible);
        if (*c.logged == '\0') {
            EXPECT_EQ(Log(), "");
        } else {
            // Only the substring is required, so other log lines in the same case do not fail the
            // check.
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
    }
}

// A truncated block makes LoadFromFile return false after reading to the end of the stream, and it
// keeps the fields already read. With nothing after "begin", all fields stay empty. With "room",
// "open", "1", the name and state are kept but the position stays 0,0 even though the x line was
// read. An "endgame" line starts a child block named "lamp".
TEST_F(MementoTest, BlockCutShortStopsAtTheEndOfTheStreamAndLogsOnce) {
    const std::string header = "room\r\nopen\r\n1\r\n2\r\nTrue\r\n";
    struct Case {
        std::string text;  // after the "begin" line
        std::string kept;
    } cases[] = {
        {"", "[-]  |  | 0,0 | hidden\n"},
        {"room\r\nopen\r\n1", "[-] room | open | 0,0 | hidden\n"},
        {header, "[-] room | open | 1,2 | shown\n"},
        // The innermost child is whole; its parent and the root both lack their "end".
        {header + "begin\r\nlamp\r\non\r\n3\r\n4\r\nFalse\r\n" +
             "begin\r\nbulb\r\nlit\r\n5\r\n6\r\nTrue\r\nend\r\n",
         "[-] room | open | 1,2 | shown\n"
         "  [lamp] lamp | on | 3,4 | hidden\n"
         "    [bulb] bulb | lit | 5,6 | shown\n"},
        // A line other than "end" opens a child, whatever it says.
        {header + "endgame\r\nlamp\r\n",
         "[-] room | open | 1,2 | shown\n  [lamp] lamp |  | 0,0 | hidden\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        RestartLog();
        TextStream stream = TextStream::Reader("begin\r\n" + c.text);
        GameObjectMemento room;
        // Every case still has at least one block open when the stream ends, so each read is
        // expected to fail.
        EXPECT_FALSE(ReadBlock(stream, room));
        EXPECT_TRUE(stream.AtEndOfStream());
        EXPECT_EQ(Describe(room), c.kept);
        // Exactly one message is logged, even in the lamp-and-bulb case where three blocks are
        // open at once.
        EXPECT_EQ(Occurrences(Log(), "the stream ends before the block's \"end\""), 1u) << Log();
    }
}

TEST_F(MementoTest, DuplicateChildKeepsTheFirstAndReadsOn) {
    // "Lamp" clashes with "lamp" because keys ignore case, so it is discarded together with its
    // bulb. The chair after them is still read, and the result is true.
    TextStream stream = TextStream::Reader(
        "begin\r\nroom\r\nopen\r\n0\r\n0\r\nTrue\r\n"
        "begin\r\nlamp\r\non\r\n1\r\n1\r\nTrue\r\nend\r\n"
        // The duplicate has a child of its own, which must be read past with it.
        "begin\r\nLamp\r\noff\r\n2\r\n2\r\nFalse\r\n"
        "begin\r\nbulb\r\nbroken\r\n0\r\n0\r\nTrue\r\nend\r\n"
        "end\r\n"
        "begin\r\nchair\r\nstill\r\n3\r\n3\r\nTrue\r\nend\r\n"
        "end\r\n"
        "after\r\n");
    GameObjectMemento room;
    EXPECT_TRUE(ReadBlock(stream, room));
    EXPECT_EQ(Describe(room),
              "[-] room | open | 0,0 | shown\n"
              "  [lamp] lamp | on | 1,1 | shown\n"
              "  [chair] chair | still | 3,3 | shown\n");
    // The stream stops just after the root's "end", which leaves the following line unread.
    EXPECT_EQ(stream.ReadLine(), "after");
    EXPECT_NE(Log().find("Memento of 'room': duplicate child 'Lamp' ignored"), std::string::npos)
        << Log();
}

TEST_F(MementoTest, NestingDeeperThanTheLimitIsSkippedNotRecursed) {
    // The nested text goes far deeper than kMaxDepth. The read keeps kMaxDepth levels and reads
    // past the rest without recursing into them, so the whole block is consumed and true is
    // returned.
    const int levels = 5000;
    std::string text;
    for (int i = 0; i < levels; ++i) {
        text += "begin\r\nlevel" + std::to_string(i) + "\r\ns\r\n0\r\n0\r\nTrue\r\n";
    }
    for (int i = 0; i < levels; ++i) text += "end\r\n";
    text += "after\r\n";

    TextStream stream = TextStream::Reader(text);
    GameObjectMemento top;
    EXPECT_TRUE(ReadBlock(stream, top));
    EXPECT_EQ(Depth(top), GameObjectMemento::kMaxDepth);
    EXPECT_EQ(stream.ReadLine(), "after") << "the skipped levels were read past whole";
    // One message is logged in all, not one for each skipped level.
    EXPECT_EQ(Occurrences(Log(), "children nested too deep are skipped"), 1u) << Log();
}

namespace {

std::vector<std::string> LayerNames(const PuzzlePieceMemento& piece) {
    // While collecting the names, this also checks that every layer's value string equals its
    // name.
    std::vector<std::string> names;
    for (const variable& layer : piece.m_ptrLayers) {
        EXPECT_EQ(layer.m_pValue, layer.m_strName) << "a layer's value is its name";
        names.push_back(layer.m_strName);
    }
    return names;
}

// Every field but the layers and the type keyword.
auto OtherFields(const PuzzlePieceMemento& p) {
    // std::tie makes a tuple of references, so one EXPECT_EQ compares all these fields. The type
    // and the layers are left out because the tests below give them rules of their own.
    return std::tie(p.m_strName, p.m_nVelocityX, p.m_nVelocityY, p.m_nAccelerationX,
                    p.m_nAccelerationY, p.m_nMass, p.m_bMovable, p.m_nXPos, p.m_nYPos,
                    p.m_nGridPosX, p.m_nGridPosY, p.m_nTemperature, p.m_strState, p.m_bVisible,
                    p.m_strSubType, p.m_nAngle, p.m_strTag);
}

// A record with every field set away from its default, so a field left out of a copy shows.
PuzzlePieceMemento FullRecord() {
    // There are two layers, red then blue, so layer order and count can be checked after a copy.
    PuzzlePieceMemento p;
    p.m_strName = "puzzlepiece3";
    p.m_strType = "Goal";
    p.m_nVelocityX = 1;
    p.m_nVelocityY = -2;
    p.m_nAccelerationX = 3;
    p.m_nAccelerationY = -4;
    p.m_nMass = 5;
    p.m_bMovable = true;
    p.m_nXPos = 171;
    p.m_nYPos = 138;
    p.m_nGridPosX = 7;
    p.m_nGridPosY = 6;
    p.m_nTemperature = -9;
    p.m_strState = "liquid";
    p.m_bVisible = true;
    p.m_strSubType = "ordered";
    p.m_nAngle = 11;
    p.m_strTag = "tagged";
    p.AddLayer("red");
    p.AddLayer("blue");
    return p;
}

}  // namespace

// AddLayer compares the new name only with the last layer, ignoring case. After red, RED is
// refused; after blue, Red is accepted even though red appears earlier in the list.
TEST(PuzzlePieceMementoTest, AddLayerLooksOnlyAtTheLastLayer) {
    PuzzlePieceMemento piece;
    EXPECT_TRUE(piece.AddLayer("red"));
    EXPECT_FALSE(piece.AddLayer("RED")) << "same name as the last, ignoring case";
    EXPECT_TRUE(piece.AddLayer("blue"));
    EXPECT_TRUE(piece.AddLayer("Red")) << "an earlier layer does not count";
    EXPECT_EQ(LayerNames(piece), (std::vector<std::string>{"red", "blue", "Red"}));
}

// Removing from an empty list returns false. With red, blue, red, removing RED drops the first red
// and leaves blue, red; removing Red then drops the second red and leaves blue.
TEST(PuzzlePieceMementoTest, RemoveLayerTakesTheFirstMatch) {
    PuzzlePieceMemento piece;
    EXPECT_FALSE(piece.RemoveLayer("red")) << "no layers yet";
    for (const char* name : {"red", "blue", "red"}) piece.AddLayer(name);

    EXPECT_FALSE(piece.RemoveLayer("green"));
    EXPECT_TRUE(piece.RemoveLayer("RED"));
    EXPECT_EQ(LayerNames(piece), (std::vector<std::string>{"blue", "red"}));
    EXPECT_TRUE(piece.RemoveLayer("Red"));
    EXPECT_EQ(LayerNames(piece), std::vector<std::string>{"blue"});
}

TEST(PuzzlePieceMementoTest, CopyValCopiesEveryFieldAndLayersOfTheirOwn) {
    const PuzzlePieceMemento source = FullRecord();
    PuzzlePieceMemento dest;
    dest.m_strType = "light";
    dest.AddLayer("old");

    // CopyVal copies the type too, and it replaces the destination's layers rather than appending
    // to them, so "old" is gone.
    source.CopyVal(dest);
    EXPECT_EQ(OtherFields(dest), OtherFields(source));
    EXPECT_EQ(dest.m_strType, "Goal");
    EXPECT_EQ(LayerNames(dest), (std::vector<std::string>{"red", "blue"})) << "old layers replaced";

    // Changing the copy's layers leaves the source's layers as they were, so the two records do
    // not share layers.
    dest.RemoveLayer("red");
    dest.m_ptrLayers[0].m_pValue = "changed";
    EXPECT_EQ(LayerNames(source), (std::vector<std::string>{"red", "blue"}));
}

TEST(PuzzlePieceMementoTest, AssignKeepsTheOwnTypeAndCopiesTheRest) {
    PuzzlePieceMemento given = FullRecord();
    given.m_ptrLayers[0].m_strType = "colour";
    PuzzlePieceMemento own;
    own.m_strType = "light";
    own.AddLayer("yellow");

    // AssignPuzzlePieceInfo copies every field except the type, and for each layer it copies the
    // name and value but not the layer's own type.
    AssignPuzzlePieceInfo(own, given);
    EXPECT_EQ(own.m_strType, "light");
    EXPECT_EQ(OtherFields(own), OtherFields(given));
    EXPECT_EQ(LayerNames(own), (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(own.m_ptrLayers[0].m_strType, "") << "a layer is copied by name and value only";

    // Play changes the piece's own record, never the one it was given.
    own.AddLayer("green");
    own.m_ptrLayers[0].m_strName = "changed";
    own.m_nGridPosX = 0;
    EXPECT_EQ(LayerNames(given), (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(given.m_nGridPosX, 7);
}

TEST(PuzzlePieceMementoTest, AnObjectKeepsARecordOfItsOwn) {
    GameObject piece;
    // An object has no record until SetPuzzlePieceInfo is first called.
    EXPECT_EQ(piece.PuzzlePieceInfo(), nullptr) << "no record until one is set";

    const PuzzlePieceMemento start = FullRecord();
    // The object stores a record of its own, separate from the argument, and leaves that record's
    // type empty on the first set.
    piece.SetPuzzlePieceInfo(start);
    PuzzlePieceMemento* own = piece.PuzzlePieceInfo();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, &start);
    EXPECT_EQ(OtherFields(*own), OtherFields(start));
    EXPECT_EQ(own->m_strType, "") << "the given record's type keyword is not taken";
    EXPECT_EQ(LayerNames(*own), (std::vector<std::string>{"red", "blue"}));

    // Play changes the object's record; the start record it was set from stays as it was.
    own->m_strType = "light";
    own->AddLayer("green");
    own->RemoveLayer("red");
    own->m_ptrLayers[0].m_pValue = "changed";
    own->m_nGridPosX = 0;
    own->m_strState = "gas";
    EXPECT_EQ(LayerNames(start), (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(start.m_nGridPosX, 7);
    EXPECT_EQ(start.m_strState, "liquid");

    // Setting it again (as a reset does) refills the same record and keeps its type.
    piece.SetPuzzlePieceInfo(start);
    // A second set refills the existing record at the same address, so a pointer taken earlier
    // still points at the object's record, and the type set during play is kept.
    EXPECT_EQ(piece.PuzzlePieceInfo(), own);
    EXPECT_EQ(own->m_strType, "light");
    EXPECT_EQ(OtherFields(*own), OtherFields(start));
    EXPECT_EQ(LayerNames(*own), (std::vector<std::string>{"red", "blue"}));

    // Its own record given back to it changes nothing.
    piece.SetPuzzlePieceInfo(*own);
    EXPECT_EQ(own->m_strType, "light");
    EXPECT_EQ(OtherFields(*own), OtherFields(start));
    EXPECT_EQ(LayerNames(*own), (std::vector<std::string>{"red", "blue"}));
}
