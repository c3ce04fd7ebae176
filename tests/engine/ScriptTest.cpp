#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempProgramFolder.h"
#include "engine/Command.h"
#include "engine/FakeGameObject.h"
#include "engine/ScriptFiles.h"
#include "engine/ScriptState.h"
#include "registry/GlobalRegistries.h"
#include "util/PathMacros.h"
#include "util/TestingObject.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

namespace {

ScriptState Parsed(const Lines& lines) {
    ScriptState script;
    script.SetName("test");
    script.Parse(lines);
    return script;
}

// The statements the script hands to Interpret for this action text.
Lines Interpreted(const ScriptState& script, const std::string& action) {
    FakeGameObject target;
    script.Execute(ActionVariables(action), target);
    return target.Interpreted();
}

Lines Printed(const ScriptState& script) {
    Lines lines;
    script.PrintScript(lines);
    return lines;
}

}  // namespace

TEST(ScriptPattern, TrueSuffixAndPrefixTests) {
    struct Case {
        const char* value;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"handmouseclickhead", "*head", true},
        {"HandMouseClickHEAD", "*head", true},
        {"handmouseclickheadx", "*head", false},
        {"handmouseclickhead", "handmouseclick*", true},
        {"handmouseclick", "handmouseclick*", true},
        {"nothandmouseclick", "handmouseclick*", false},
        {"handmouseclick", "*handmouseclick", true},
        // The rest occurs first at position 0, yet the value does end with it.
        {"abab", "*ab", true},
        {"abab", "ab*", true},
        {"ba", "*ab", false},
        // A "*" inside the pattern is dropped and the rest is a prefix.
        {"handclickhead", "hand*click", true},
        {"handmouseclick", "hand*click", false},
        {"anything", "*", true},
        {"", "*", true},
        {"handmouseclick", "HANDMOUSECLICK", true},
        {"handmouseclickhead", "handmouseclick", false},
        {"", "", true},
        {"a", "", false},
        {"ab", "*abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " ~ " + c.pattern);
        EXPECT_EQ(MatchesPattern(c.value, c.pattern), c.matches);
    }
}

TEST(ScriptExecution, DoorScriptActsOnlyOnItsAction) {
    ScriptState door = Parsed(
        {"begin", "if action = handmouseclick", "mtp toobj_door_changestate_open", "endif", "end"});
    struct Case {
        const char* action;
        bool acts;
    } cases[] = {
        {"handmouseclick", true},     {"HandMouseClick", true}, {"handmouseclickhead", false},
        {"nothandmouseclick", false}, {"handmouseover", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Lines expected;
        if (c.acts) expected.push_back("mtp toobj_door_changestate_open");
        EXPECT_EQ(Interpreted(door, c.action), expected);
    }
}

TEST(ScriptExecution, AnIfGroupRunsTheFirstBranchThatHolds) {
    ScriptState script = Parsed({
        "begin",
        "if action = handmouseclick",
        "mtp a",
        "elseif action = hand*",  // also holds for handmouseclick, but comes later
        "mtp b",
        "mtp b2",
        "else",
        "mtp c",
        "endif",
        "mtp after",
        "end",
    });
    EXPECT_THAT(Interpreted(script, "handmouseclick"), ElementsAre("mtp a", "mtp after"));
    EXPECT_THAT(Interpreted(script, "handmouseover"), ElementsAre("mtp b", "mtp b2", "mtp after"));
    EXPECT_THAT(Interpreted(script, "nothing"), ElementsAre("mtp c", "mtp after"));

    ScriptState noElse = Parsed({"begin", "if action = x", "mtp a", "elseif action = y", "mtp b",
                                 "endif", "mtp after", "end"});
    EXPECT_THAT(Interpreted(noElse, "z"), ElementsAre("mtp after"));
    EXPECT_THAT(Interpreted(noElse, "Y"), ElementsAre("mtp b", "mtp after"));
}

TEST(ScriptExecution, ConditionsReadOnlyVariablesThatExist) {
    // "colour" is not in the list, so even the match-all pattern cannot hold.
    ScriptState script =
        Parsed({"begin", "if colour = *", "mtp a", "else", "mtp b", "endif", "end"});
    EXPECT_THAT(Interpreted(script, "handmouseclick"), ElementsAre("mtp b"));

    FakeGameObject target;
    ScriptVariables none;
    script.Execute(none, target);
    EXPECT_THAT(target.Interpreted(), ElementsAre("mtp b"));
}

TEST(ScriptExecution, ActionsGoToInterpretWithVerificationOff) {
    ScriptState script = Parsed({"begin", "mtp toparent_hello", "runscript_other", "end"});
    FakeGameObject target;
    script.Execute(ActionVariables("nothing"), target);
    ASSERT_EQ(target.m_interpretCalls.size(), 2u);
    EXPECT_EQ(target.m_interpretCalls[0].statement, "mtp toparent_hello");
    EXPECT_FALSE(target.m_interpretCalls[0].verifyMode);
    EXPECT_FALSE(target.m_interpretCalls[1].verifyMode);
}

TEST(ScriptParser, BeginDirectlyFollowedByEndReadsOn) {
    ScriptState script = Parsed({"begin", "end", "mtp a", "end", "mtp after the block"});
    const Command* root = script.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Kind(), "begin");
    ASSERT_EQ(root->Children().size(), 2u);
    EXPECT_EQ(root->Children()[0].Kind(), "action");
    EXPECT_EQ(root->Children()[0].Statement(), "end");
    EXPECT_EQ(root->Children()[1].Statement(), "mtp a");
    EXPECT_THAT(Interpreted(script, "x"), ElementsAre("end", "mtp a"));
}

TEST(ScriptParser, KeywordsAreFoundAnywhereInALine) {
    // An action containing "end" closes the block: the rest is never reached.
    ScriptState closesEarly =
        Parsed({"begin", "mtp first", "mtp toparent_endgame", "mtp unreached", "end"});
    EXPECT_THAT(Interpreted(closesEarly, "x"), ElementsAre("mtp first"));

    // An action containing "else" ends the branch body and becomes an else branch whose
    // (unused) statement is that line without its first "else".
    ScriptState elseInBody = Parsed(
        {"begin", "if action = a", "mtp one", "mtp toobj_elsewhere", "mtp two", "endif", "end"});
    EXPECT_THAT(Interpreted(elseInBody, "a"), ElementsAre("mtp one"));
    EXPECT_THAT(Interpreted(elseInBody, "b"), ElementsAre("mtp two"));
    const Command& group = elseInBody.Root()->Children()[0];
    ASSERT_EQ(group.Children().size(), 2u);
    EXPECT_EQ(group.Children()[1].Kind(), "boolelse1");
    EXPECT_EQ(group.Children()[1].Statement(), "mtp toobj_where");
}

TEST(ScriptParser, OnlyALowerCaseIfOpensAGroup) {
    // "If" is an action; the "endif" that was meant to close it closes the block instead.
    ScriptState script =
        Parsed({"begin", "If action = handmouseclick", "mtp a", "endif", "mtp b", "end"});
    ASSERT_EQ(script.Root()->Children().size(), 2u);
    EXPECT_EQ(script.Root()->Children()[0].Kind(), "action");
    EXPECT_THAT(Interpreted(script, "nothing"), ElementsAre("If action = handmouseclick", "mtp a"));

    // "begin" in any case opens a block.
    ScriptState upper = Parsed({"BEGIN", "mtp a", "END"});
    EXPECT_EQ(upper.Root()->Kind(), "begin");
    EXPECT_THAT(Interpreted(upper, "x"), ElementsAre("mtp a"));
}

TEST(ScriptParser, NestedGroupsAndPrintingRegeneratesTheLines) {
    const Lines lines = {
        "begin",
        "if action = handmouseclick*",
        "begin",
        "mtp inner",
        "end",
        "if action = *head",
        "mtp head",
        "else",
        "mtp body",
        "endif",
        "elseif action = *over",
        "mtp over",
        "endif",
        "mtp always",
        "end",
    };
    ScriptState script = Parsed(lines);
    EXPECT_EQ(Printed(script), lines);
    EXPECT_THAT(Interpreted(script, "handmouseclickhead"),
                ElementsAre("mtp inner", "mtp head", "mtp always"));
    EXPECT_THAT(Interpreted(script, "handmouseclickfoot"),
                ElementsAre("mtp inner", "mtp body", "mtp always"));
    EXPECT_THAT(Interpreted(script, "handmouseover"), ElementsAre("mtp over", "mtp always"));

    // Printing keeps the quirks of the tree: the "end" action of a begin-end pair, the
    // statement of a branch directly after its keyword.
    EXPECT_THAT(Printed(Parsed({"begin", "end", "mtp a", "end"})),
                ElementsAre("begin", "end", "mtp a", "end"));
    EXPECT_THAT(Printed(Parsed({"mtp alone"})), ElementsAre("mtp alone"));
    EXPECT_THAT(Printed(Parsed({})), ElementsAre());
}

class ScriptFilesTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        UseFixture("scripts");
    }
};

TEST_F(ScriptFilesTest, UnclosedBlocksAreReportedAndReadUpToTheEnd) {
    struct Case {
        Lines lines;
        Lines runs;  // for the action "x"
    } cases[] = {
        {{"begin"}, {}},
        {{"begin", "mtp a"}, {"mtp a"}},
        {{"begin", "mtp a", "if action = x", "mtp b"}, {"mtp a", "mtp b"}},
        {{"begin", "if action = y", "mtp a", "else"}, {}},
        {{"if action = x", "mtp a", "elseif action = y"}, {"mtp a"}},
        {{"begin", "begin", "if action = x", "begin", "mtp deep"}, {"mtp deep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        ScriptState script;
        script.SetName("broken");
        // The lines are copied into an exactly sized vector so that a read past the last
        // line leaves the allocation (caught by the sanitizer build).
        Lines exact(c.lines.begin(), c.lines.end());
        exact.shrink_to_fit();
        EXPECT_FALSE(script.Parse(exact));
        EXPECT_EQ(Interpreted(script, "x"), c.runs);
    }
    EXPECT_THAT(Log(), HasSubstr("the script broken leaves a block open"));

    ScriptState closed;
    EXPECT_TRUE(closed.Parse(Lines{"begin", "mtp a", "end"}));
}

TEST_F(ScriptFilesTest, ScriptListFileReadsEveryRecord) {
    g_cGlobalScriptStates = std::make_unique<kiv::KeyedList<std::shared_ptr<ScriptState>>>();
    auto hover = std::make_shared<ScriptState>();
    hover->SetName("Hover");
    hover->Parse(Lines{"begin", "mtp hover", "end"});
    g_cGlobalScriptStates->Add("Hover", hover);

    ObjectFileContext door{"\\Info\\screens\\hall\\", "door1", "door"};
    auto scripts = ReadScriptListFile(AppPath("\\Info\\screens\\hall\\scripts.txt"), door);

    ASSERT_EQ(scripts.size(), 4u);
    // <objectname> in the name and in the file line.
    EXPECT_EQ(scripts[0]->Name(), "door1_click");
    EXPECT_THAT(Interpreted(*scripts[0], "handmouseclick"),
                ElementsAre("mtp toobj_door1_changestate_open"));
    // The registered script itself, found ignoring case.
    EXPECT_EQ(scripts[1], hover);
    // <objecttype>; the subscript is spliced in, its own "subscript" line is not followed.
    EXPECT_EQ(scripts[2]->Name(), "door_knock");
    EXPECT_THAT(Printed(*scripts[2]),
                ElementsAre("begin", "mtp toobj_door1_knock", "if action = handmouseclick",
                            "subscript <GlobalDirectory>\\scripts\\nested.txt", "endif", "end"));
    // A repeated name is kept as a second script.
    EXPECT_EQ(scripts[3]->Name(), "door1_click");
    EXPECT_THAT(Interpreted(*scripts[3], "x"), ElementsAre("mtp toobj_door1_second"));

    std::string log = Log();
    EXPECT_THAT(log, HasSubstr("global script 'door_missing' is not registered"));
    EXPECT_THAT(log, HasSubstr("'cutshort' ends before its file line"));
    EXPECT_THAT(log, Not(HasSubstr("leaves a block open")));
    EXPECT_TRUE(m_messages.Messages().empty());
}

// A line is marked while it is carried out, so a fault in the message it sends can name it: a
// line spliced in from a subscript by that file, the others by the script's own, with the
// object running it (one file may serve many objects).
TEST_F(ScriptFilesTest, CarriedOutLinesAreMarkedWithTheirFileAndLine) {
    ObjectFileContext door{"\\Info\\screens\\hall\\", "door1", "door"};
    auto scripts = ReadScriptListFile(AppPath("\\Info\\screens\\hall\\scripts.txt"), door);
    // Without the global registry the knock script is the second.
    ASSERT_EQ(scripts.size(), 3u);
    ASSERT_EQ(scripts[1]->Name(), "door_knock");
    FakeGameObject target;
    target.SetObjectName("door1");
    target.ProcessState("closed");
    scripts[1]->Execute(ActionVariables("handmouseclick"), target);
    ASSERT_EQ(target.m_interpretCalls.size(), 2u);
    EXPECT_EQ(target.m_interpretCalls[0].place,
              "\\Info\\screens\\hall\\knock.txt line 2 (run by door1 in state closed)");
    EXPECT_EQ(
        target.m_interpretCalls[1].place,
        "\\Info\\GlobalReferences\\scripts\\common.txt line 2 (run by door1 in state closed)");
    // Nothing stays marked once the script has run.
    EXPECT_EQ(kiv::CurrentSourceLine(), "");

    // A global script, read by the registry's reader, is marked the same way.
    PathExpander global = [](std::string_view name) {
        return ExpandPathMacros(FileDirectory(name), name);
    };
    std::vector<kiv::LineOrigin> origins;
    const ScriptLines lines =
        ReadScriptLines(AppPath("\\Info\\screens\\hall\\knock.txt"), global, true, &origins);
    ASSERT_EQ(origins.size(), lines.Count());
    EXPECT_EQ(origins[1].file, "\\Info\\screens\\hall\\knock.txt");
    EXPECT_EQ(origins[1].line, 2);
    EXPECT_EQ(origins[3].file, "\\Info\\GlobalReferences\\scripts\\common.txt");
    EXPECT_EQ(origins[3].line, 2);
    EXPECT_EQ(origins[5].line, 4);
}

TEST_F(ScriptFilesTest, MissingGlobalRegistryLeavesGlobalScriptsOut) {
    ObjectFileContext door{"\\Info\\screens\\hall\\", "door1", "door"};
    auto scripts = ReadScriptListFile(AppPath("\\Info\\screens\\hall\\scripts.txt"), door);
    ASSERT_EQ(scripts.size(), 3u);
    for (const auto& script : scripts) EXPECT_NE(script, nullptr);
    EXPECT_THAT(Log(), HasSubstr("global script 'hover' is not registered"));
}

TEST_F(ScriptFilesTest, GlobalScriptLinesAreKeyedByLineNumber) {
    // The registries expand a path with the folder of the path itself.
    PathExpander global = [](std::string_view name) {
        return ExpandPathMacros(FileDirectory(name), name);
    };
    ScriptLines lines = ReadScriptLines(AppPath("\\Info\\screens\\hall\\knock.txt"), global, true);
    ASSERT_EQ(lines.Count(), 6u);
    const Lines expectedKeys = {"1", "2", "", "", "", "4"};
    const Lines expectedLines = {"begin",
                                 "mtp toobj_door1_knock",
                                 "if action = handmouseclick",
                                 "subscript <GlobalDirectory>\\scripts\\nested.txt",
                                 "endif",
                                 "end"};
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        EXPECT_EQ(lines.KeyAt(i), expectedKeys[i]) << i;
        EXPECT_EQ(lines.At(i), expectedLines[i]) << i;
    }

    ObjectFileContext door{"\\Info\\screens\\hall\\", "door1", "door"};
    ScriptLines unkeyed = ReadScriptLines(AppPath("\\Info\\screens\\hall\\knock.txt"), door, false);
    ASSERT_EQ(unkeyed.Count(), 6u);
    for (const auto& entry : unkeyed) EXPECT_EQ(entry.key, "");
}
