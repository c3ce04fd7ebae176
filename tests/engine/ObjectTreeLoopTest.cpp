// Links that would make an object its own ancestor: a children file naming a header that is
// being loaded around it, "addglobalobj" delivered to a global object or into it, and a
// saved-game block listing a global object inside itself. Each is refused with a warning,
// and the rest of the tree is kept.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "ProgramRunFixture.h"
#include "engine/GameObjectMemento.h"
#include "util/TextCompare.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

std::shared_ptr<GameObjectMemento> Block(const std::string& name,
                                         std::vector<std::shared_ptr<GameObjectMemento>> inside) {
    auto memento = std::make_shared<GameObjectMemento>();
    memento->m_strObjectName = name;
    memento->m_strCurrentState = "default";
    memento->m_bIsVisible = true;
    for (auto& child : inside) memento->m_ptrMementoChildren.Add(child->m_strObjectName, child);
    return memento;
}

std::vector<std::string> NamesOf(IGameObject& parent) {
    std::vector<std::string> names;
    for (auto& entry : parent.Children()) names.push_back(entry.item->ObjectName());
    return names;
}

}  // namespace

using ObjectTreeLoopTest = EngineFixture;

TEST_F(ObjectTreeLoopTest, AddGlobalObjIntoTheGlobalObjectOrItsSubtreeIsRefused) {
    struct Case {
        const char* receiver;  // "hall", "doctor" or "bag"
        const char* message;
    };
    const Case cases[] = {
        {"doctor", "addglobalobj_doctor"},
        {"bag", "addglobalobj_doctor"},
        {"hall", "toobj_doctor_addglobalobj_doctor"},
        {"hall", "toobj_doctor_toobj_bag_addglobalobj_doctor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver) + " <- " + c.message);
        std::shared_ptr<IGameObject> hall = LoadHall();
        ASSERT_NE(hall, nullptr);
        hall->TurnOn();  // an added child is turned on at once: a loop would recurse here
        IGameObject& bag = Child(*m_doctor, "bag");
        IGameObject& receiver = std::string(c.receiver) == "hall"     ? *hall
                                : std::string(c.receiver) == "doctor" ? *m_doctor
                                                                      : bag;
        const std::size_t logBefore = Log().size();

        Send(receiver, c.message);
        EXPECT_THAT(ChildNames(*m_doctor), ElementsAre("bag"));
        EXPECT_THAT(ChildNames(bag), IsEmpty());
        const std::string logged = Log().substr(logBefore);
        EXPECT_THAT(logged, HasSubstr("Warning"));
        EXPECT_THAT(logged, HasSubstr("doctor is not added as a child of"));

        hall->TurnOff();
        hall->TurnOn();
        EXPECT_TRUE(m_doctor->ObjectOn());
    }
    // Verification answers the same without adding anything.
    EXPECT_FALSE(Verify(*m_doctor, "addglobalobj_doctor"));
    EXPECT_FALSE(Verify(Child(*m_doctor, "bag"), "addglobalobj_doctor"));
    EXPECT_THAT(ChildNames(*m_doctor), ElementsAre("bag"));
}

TEST_F(ObjectTreeLoopTest, SharingAnObjectWithoutALoopIsStillAllowed) {
    std::shared_ptr<IGameObject> lamp = LoadGlobalLamp();
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_TRUE(lamp && hall);
    hall->TurnOn();
    // The lamp under the doctor's bag and under the hall, which holds the doctor too: the
    // lamp is reached twice, but nothing is its own ancestor.
    EXPECT_TRUE(Verify(Child(*m_doctor, "bag"), "addglobalobj_lamp"));
    Send(Child(*m_doctor, "bag"), "addglobalobj_lamp");
    Send(*hall, "addglobalobj_lamp");
    EXPECT_TRUE(Child(*m_doctor, "bag").Children().Contains("lamp"));
    EXPECT_TRUE(hall->Children().Contains("lamp"));
    EXPECT_TRUE(lamp->ObjectOn());
    // (The fixture's own slips, such as unknown sound states, are logged too: only the tree's
    // complaints matter here.)
    EXPECT_THAT(Log(), Not(HasSubstr("loop in the object tree")));
    EXPECT_THAT(Log(), Not(HasSubstr("is not added as a child")));
}

TEST_F(ObjectTreeLoopTest, SavedBlockListingAGlobalObjectInsideItselfIsRefused) {
    std::shared_ptr<IGameObject> lamp = LoadGlobalLamp();
    std::shared_ptr<IGameObject> hall = LoadHall();
    ASSERT_TRUE(lamp && hall);
    // The hall holds the doctor; the block puts the doctor inside the doctor and inside its
    // own bag, and the lamp (added during play) beside them, which is kept.
    auto saved =
        Block("hall", {Block("doctor", {Block("doctor", {}), Block("bag", {Block("doctor", {})})}),
                       Block("lamp", {})});
    hall->LoadMemento(*saved);
    hall->TurnOn();

    EXPECT_THAT(ChildNames(*m_doctor), ElementsAre("bag"));
    EXPECT_THAT(ChildNames(Child(*m_doctor, "bag")), IsEmpty());
    EXPECT_TRUE(hall->Children().Contains("lamp"));
    const std::string log = Log();
    EXPECT_THAT(log, HasSubstr("doctor Warning: doctor is not added as a child of doctor"));
    EXPECT_THAT(log, HasSubstr("bag Warning: doctor is not added as a child of bag"));
    // Taking a memento of the restored tree ends.
    GameObjectMemento again;
    hall->CreateMemento(again);
    EXPECT_TRUE(again.m_ptrMementoChildren.Contains("lamp"));
}

class ChildrenFileLoopTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("loops");
    }
    std::shared_ptr<IGameObject> Load(const std::string& header) {
        return CreateGameObject(AppPath(header), nullptr, &m_layer);
    }
    RecordingParent m_layer;
};

TEST_F(ChildrenFileLoopTest, AHeaderLoadedInsideItselfIsRefusedAndTheFilesAreNamed) {
    struct Case {
        const char* header;
        std::vector<std::string> path;  // the names from the top down to the refused link
        const char* childrenFile;       // the file with the line that closes the loop
        const char* named;              // the header that line names
    };
    const Case cases[] = {
        {"\\Info\\self\\self.txt",
         {"self"},
         "\\Info\\self\\selfchildren.txt",
         "\\Info\\self\\SELF.TXT"},
        {"\\Info\\pair\\ping.txt",
         {"ping", "pong"},
         "\\Info\\pair\\pongchildren.txt",
         "\\INFO\\Pair\\Ping.txt"},
        {"\\Info\\pair\\pong.txt",
         {"pong", "ping"},
         "\\Info\\pair\\pingchildren.txt",
         "\\Info\\pair\\pong.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const std::size_t logBefore = Log().size();
        std::shared_ptr<IGameObject> top = Load(c.header);
        ASSERT_NE(top, nullptr);
        IGameObject* object = top.get();
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            ASSERT_EQ(object->ObjectName(), c.path[i]);
            GameObjectList& children = object->Children();
            if (i + 1 < c.path.size()) {
                ASSERT_TRUE(children.Contains(c.path[i + 1]));
                object = children.Find(c.path[i + 1])->get();
            } else {
                EXPECT_FALSE(children.Contains(c.path.front())) << "the loop is not closed";
            }
        }
        // Paths as the files spell them, which may differ in letter case.
        const std::string logged = kiv::ToLowerAscii(Log().substr(logBefore));
        EXPECT_THAT(logged, HasSubstr("warning"));
        EXPECT_THAT(logged, HasSubstr(kiv::ToLowerAscii(c.childrenFile)));
        EXPECT_THAT(logged, HasSubstr(kiv::ToLowerAscii(c.named)));
    }
    // The line before the loop still loads.
    std::shared_ptr<IGameObject> self = Load("\\Info\\self\\self.txt");
    ASSERT_NE(self, nullptr);
    EXPECT_THAT(NamesOf(*self), ElementsAre("leaf"));
}

TEST_F(ChildrenFileLoopTest, OneHeaderAtTwoDepthsIsNoLoop) {
    std::shared_ptr<IGameObject> tree = Load("\\Info\\tree\\tree.txt");
    ASSERT_NE(tree, nullptr);
    EXPECT_THAT(NamesOf(*tree), ElementsAre("branch", "leaf"));
    EXPECT_THAT(NamesOf(**tree->Children().Find("branch")), ElementsAre("leaf"));
    EXPECT_EQ(Log().find("Warning"), std::string::npos) << Log();
}

// The real program over the small game of tests/fixtures/flow, with a loop written into the
// user folder, which reads see first.
class ObjectTreeLoopRunTest : public ProgramRunFixture {
protected:
    int Run(std::vector<std::string> args) {
        return RunOn(std::string(KIV_FIXTURES_DIR) + "/flow", std::move(args));
    }
};

TEST_F(ObjectTreeLoopRunTest, VerifyReportsAChildrenFileNamingItsOwnScreen) {
    Put(m_user / "Info/screens/emptyroomchildren.txt",
        "\\Info\\objects\\thermometer.txt xpos_300 ypos_200\r\n"
        "\\Info\\screens\\floor1emptyroom.txt\r\n"
        "\\Info\\objects\\recorder.txt xpos_40 ypos_480\r\n");
    testing::internal::CaptureStdout();
    const int exitCode = Run({"--verify"});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, 1) << printed;
    EXPECT_THAT(printed, HasSubstr("\\Info\\screens\\emptyroomchildren.txt"));
    EXPECT_THAT(printed, HasSubstr("\\Info\\screens\\floor1emptyroom.txt"));
    EXPECT_THAT(printed, HasSubstr("1 problem(s)"));
}

TEST_F(ObjectTreeLoopRunTest, ASavedGameWithTheDoctorInsideItselfPlaysOnWithAWarning) {
    Put(m_user / "userdata.txt",
        "begin\r\n"
        "begin\r\nintroscreen\r\ndefault\r\n0\r\n0\r\nTrue\r\n"
        "begin\r\ndoctor\r\ndefault\r\n0\r\n0\r\nTrue\r\n"
        "begin\r\ndoctor\r\ndefault\r\n0\r\n0\r\nTrue\r\nend\r\n"
        "end\r\n"
        "end\r\n"
        "end\r\n");
    EXPECT_EQ(Run({"--headless", "--start", "--frames", "10"}), 0);
    EXPECT_THAT(Get(m_user / "general.txt"),
                HasSubstr("doctor Warning: doctor is not added as a child of doctor"));
    EXPECT_EQ(Get(m_user / "GameRunning.txt"), "Off\r\n");
}
