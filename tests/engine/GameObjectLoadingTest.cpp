// Building objects from their files: the factory's header, the size rule, the preferences
// line and its order, the children file with global references.

#include <functional>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "flow/PatientObjects.h"
#include "flow/RoomObjects.h"
#include "minigames/FireScreenObjects.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using ObjectFactoryTest = EngineFixture;
using GameObjectLoadingTest = EngineFixture;

namespace {

// Returns true when the object's dynamic type is Kind or derives from Kind. A case therefore also
// passes for any subclass of the expected kind.
template <class Kind>
bool IsA(IGameObject* object) {
    return dynamic_cast<Kind*>(object) != nullptr;
}

}  // namespace

TEST_F(ObjectFactoryTest, TypeKeywordChoosesTheKindIgnoringCase) {
    struct Case {
        const char* keyword;
        std::function<bool(IGameObject*)> isExpectedKind;
    } cases[] = {
        {"Patient", IsA<PatientObject>},     {"PATIENT", IsA<PatientObject>},
        {"patient", IsA<PatientObject>},     {"doctor", IsA<PatientObject>},
        {"HALL", IsA<ScreenObject>},         {"invention", IsA<ButtonObject>},
        {"canvasobject", IsA<CanvasObject>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        WriteProgramFile("\\Info\\made\\made.txt",
                         std::string(c.keyword) +
                             "\r\nmade\r\n0\r\n0\r\n0\r\n0\r\n"
                             "\\Info\\screens\\hall\\patient\\patientdata.txt\r\n"
                             "nothing\r\n\r\n");
        std::shared_ptr<IGameObject> object = Load("\\Info\\made\\made.txt");
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isExpectedKind(object.get()));
        // The kind lookup ignores case, but ObjectType keeps the keyword exactly as written, so
        // "PATIENT" comes back as "PATIENT".
        EXPECT_EQ(object->ObjectType(), c.keyword);
        EXPECT_EQ(object->ObjectName(), "made");
        EXPECT_EQ(object->CurrentState(), "default") << "the data file was read";
    }
}

TEST_F(ObjectFactoryTest, KeywordOutsideTheTableBuildsNothingAndIsLogged) {
    EXPECT_EQ(Load("\\Info\\screens\\hall\\door\\gizmo.txt"), nullptr);
    EXPECT_EQ(Load("\\Info\\screens\\hall\\widget.txt"), nullptr);
    // The place is named as the author wrote it, without the folder the game runs from.
    EXPECT_THAT(Log(), HasSubstr("Could not identify the object gizmo "
                                 "(\\Info\\screens\\hall\\door\\gizmo.txt line 1)"));
    // The widget's line is matched only by its object text, without its location.
    EXPECT_THAT(Log(), HasSubstr("Could not identify the object playareasquare"));
}

// The depth line of a header holds a decimal, and the cases show it is floored rather than
// truncated. For example, "2.9" becomes 2, and "-0.5" becomes -1 where truncation would give 0.
TEST_F(ObjectFactoryTest, HeaderDepthIsRoundedDown) {
    struct Case {
        const char* header;
        std::int16_t depth;
    } cases[] = {
        {"\\Info\\screens\\hall\\patient\\patient.txt", 2},  // "2.9"
        {"\\Info\\screens\\hall\\tool\\tool.txt", -1},       // "-0.5"
        {"\\Info\\screens\\hall\\door\\door.txt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        std::shared_ptr<IGameObject> object = Load(c.header);
        ASSERT_NE(object, nullptr);
        // Depth is read from the object InnerOf returns, not through IGameObject.
        EXPECT_EQ(InnerOf(*object).Depth(), c.depth);
    }
}

// The object's folder is cut from its expanded data-file path and keeps the trailing separator. A
// child's folder comes out one level deeper in the same way.
TEST_F(ObjectFactoryTest, DataAndChildrenPathsExpandAgainstTheHeadersFolder) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    // Line 7 is '<CurrentDirectory>\halldata.txt'; the object's folder comes from that path.
    EXPECT_EQ(InnerOf(*hall).CurrentDirectory(), "\\Info\\screens\\hall\\");
    EXPECT_EQ(hall->CurrentState(), "default");
    EXPECT_TRUE(hall->Children().Contains("door")) << "line 8 expanded too";
    // Each loaded child points back to the object whose children file named it.
    EXPECT_EQ(Child(*hall, "door").Parent(), hall.get());
    EXPECT_EQ(InnerOf(Child(*hall, "door")).CurrentDirectory(), "\\Info\\screens\\hall\\door\\");
}

// Separators are kept as written and never normalised. The children's backslash tails are simply
// appended to the slash folder. Because the door still reaches "default" and has its doorhandle
// child, its files were found under the mixed path.
TEST_F(ObjectFactoryTest, AHeaderPathWrittenWithSlashesFindsTheFilesBesideIt) {
    std::shared_ptr<IGameObject> hall = Load("/Info/screens/hall/hall.txt");
    ASSERT_NE(hall, nullptr);
    // gtest evaluates a streamed message only when the check fails, so front() is reached only
    // when the list is not empty.
    EXPECT_TRUE(m_messages.Messages().empty()) << m_messages.Messages().front().text;
    EXPECT_EQ(InnerOf(*hall).CurrentDirectory(), "/Info/screens/hall/");
    EXPECT_EQ(hall->CurrentState(), "default");
    // The children's '<CurrentDirectory>\' paths hang below that folder, mixing separators.
    IGameObject& door = Child(*hall, "door");
    EXPECT_EQ(InnerOf(door).CurrentDirectory(), "/Info/screens/hall/door\\");
    EXPECT_EQ(door.CurrentState(), "default");
    EXPECT_TRUE(door.Children().Contains("doorhandle"));
}

// A header shorter than nine lines builds nothing, and the log reports how many lines it has
// against the nine needed.
TEST_F(ObjectFactoryTest, ShortOrMissingHeaderBuildsNothing) {
    WriteProgramFile("\\Info\\made\\short.txt", "patient\r\nshorty\r\n0\r\n");
    EXPECT_EQ(Load("\\Info\\made\\short.txt"), nullptr);
    EXPECT_THAT(Log(), HasSubstr("short.txt has 3 of its 9 lines"));

    // A missing header is reported in m_messages rather than only in the log.
    EXPECT_EQ(Load("\\Info\\made\\absent.txt"), nullptr);
    ASSERT_FALSE(m_messages.Messages().empty());
    EXPECT_THAT(m_messages.Messages().back().text, HasSubstr("absent.txt not found"));
}

// Width and height are in-out arguments. They start at 3 and 4 only to show that a data file
// without frames overwrites both with 800 by 600, and the object takes the same size. The lamp's
// states are off and on with no "default", so no state is chosen.
TEST_F(GameObjectLoadingTest, WithoutFramesTheSizeIs800By600) {
    GameObject lamp;
    std::int16_t width = 3;
    std::int16_t height = 4;
    lamp.LoadObject("button", "lamp", AppPath("\\Info\\screens\\hall\\lamp\\lampdata.txt"), 0,
                    &m_layer, width, height, "nothing", &lamp, "", nullptr);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(lamp.width(), 800);
    EXPECT_EQ(lamp.height(), 600);
    EXPECT_EQ(lamp.CurrentState(), "") << "no 'default' state among off/on";
    EXPECT_FALSE(lamp.ObjectOn());
}

// The door ends in "default" even though its own preferences name state_open. For the tool, the
// children-file line visible_off overrides its own visible_on. For the patient, visible_maybe
// leaves its own visible_off standing. The hall has no visible word and is shown, and loading
// turns nothing on.
TEST_F(GameObjectLoadingTest, TheChildrenFileLineIsAppliedAfterTheObjectsOwnPreferences) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);

    IGameObject& door = Child(*hall, "door");  // own: state_open visible_on
    EXPECT_EQ(door.CurrentState(), "default") << "the line names no state";
    EXPECT_TRUE(door.Visible());
    EXPECT_EQ(door.xpos(), 120);
    EXPECT_EQ(door.ypos(), -40);

    IGameObject& tool = Child(*hall, "tool");  // own: visible_on; line: visible_off
    EXPECT_FALSE(tool.Visible());

    IGameObject& patient = Child(*hall, "patient");  // own: visible_off; line: visible_maybe
    EXPECT_FALSE(patient.Visible()) << "an unknown visibility value neither shows nor hides";

    EXPECT_TRUE(hall->Visible()) << "no visible word: shown";
    EXPECT_FALSE(hall->ObjectOn());
    EXPECT_FALSE(door.ObjectOn());
}

// Children keep the order of the children file. The log positions prove the door's children file,
// including its failed gizmo, is processed completely before the hall reads its next line.
TEST_F(GameObjectLoadingTest, ChildrenLoadDepthFirst) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_THAT(ChildNames(*hall), ElementsAre("door", "patient", "tool", "doctor"));
    IGameObject& door = Child(*hall, "door");
    EXPECT_THAT(ChildNames(door), ElementsAre("doorhandle"));
    EXPECT_EQ(Child(door, "doorhandle").Parent(), &door);

    // The door's unknown child (gizmo) is met before the hall's next lines (the widget).
    std::string log = Log();
    std::size_t gizmo = log.find("Could not identify the object gizmo");
    std::size_t widget = log.find("Could not identify the object playareasquare");
    ASSERT_NE(gizmo, std::string::npos);
    ASSERT_NE(widget, std::string::npos);
    EXPECT_LT(gizmo, widget);
}

// The "doctor" entry holds the fixture's registered object itself. The line sets its state to
// "wave", but its files are not read again, so it keeps only "bag" as a child.
TEST_F(GameObjectLoadingTest, GlobalObjectReferenceAddsTheRegisteredObjectInItsState) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    std::shared_ptr<IGameObject>* doctor = hall->Children().Find("doctor");
    ASSERT_NE(doctor, nullptr);
    EXPECT_EQ(doctor->get(), m_doctor.get()) << "the registered object, not a new one";
    EXPECT_EQ(m_doctor->CurrentState(), "wave");
    EXPECT_THAT(ChildNames(*m_doctor), ElementsAre("bag")) << "not loaded a second time";
}

TEST_F(GameObjectLoadingTest, DanglingReferenceAndRepeatedNameAreSkippedWithALogLine) {
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_FALSE(hall->Children().Contains("ghost"));
    EXPECT_THAT(Log(), HasSubstr("hallchildren.txt line 6: the shared object 'ghost' is not in "));

    EXPECT_EQ(Child(*hall, "tool").ObjectType(), "tool") << "the first 'tool' is kept";
    EXPECT_THAT(Log(), HasSubstr("a second child named 'TOOL'"));
    EXPECT_EQ(hall->Children().Count(), 4u);
}
