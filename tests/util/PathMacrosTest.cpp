/*
 * Checks how data-file paths containing macros are expanded. ExpandObjectPathMacros fills in one
 * folder macro (<CurrentDirectory>, <PreviousDirectory> or <GlobalDirectory>) from the object's
 * folder, then one name macro (<ObjectName>, <ObjectType> or <RootObjectName>) from its name and
 * type. ExpandPathMacros handles only the folder macros. FileDirectory gives a file's folder
 * relative to g_strAppPath, and RootObjectNameOf trims ending words from an object name. Macros
 * match ignoring case, and either slash separates folders.
 */
#include "util/PathMacros.h"

#include <string>

#include <gtest/gtest.h>

#include "core/Globals.h"

TEST(PathMacros, ObjectExpander) {
    // <PreviousDirectory> drops the last folder of the given one (hall), and <GlobalDirectory>
    // becomes \Info\GlobalReferences whatever the folder is. <RootObjectName> trims
    // stethoscopetool to stethoscope. With an empty folder, <PreviousDirectory>\a.txt becomes just
    // a.txt.
    struct Case {
        const char* folder;
        const char* name;
        const char* type;
        const char* file;
        const char* expected;
    } cases[] = {
        {"\\Info\\screens\\hall\\", "door1", "button", "<CurrentDirectory>\\states.txt",
         "\\Info\\screens\\hall\\states.txt"},
        {"\\Info\\screens\\hall\\", "door1", "button", "<PreviousDirectory>\\common\\a.txt",
         "\\Info\\screens\\common\\a.txt"},
        {"\\Info\\screens\\hall\\", "door1", "button", "<GlobalDirectory>\\sounds\\ding.wav",
         "\\Info\\GlobalReferences\\sounds\\ding.wav"},
        {"\\x\\", "stethoscopetool", "tool",
         "<GlobalDirectory>\\tools\\<RootObjectName>\\frames.txt",
         "\\Info\\GlobalReferences\\tools\\stethoscope\\frames.txt"},
        {"\\Info\\screens\\hall\\", "door1", "button", "<CurrentDirectory>\\<ObjectName>.txt",
         "\\Info\\screens\\hall\\door1.txt"},
        {"\\Info\\screens\\hall\\", "door1", "button", "<CurrentDirectory>\\<ObjectType>s.txt",
         "\\Info\\screens\\hall\\buttons.txt"},
        {"\\Info\\screens\\hall\\", "door1", "button", "<currentdirectory>\\x.txt",
         "\\Info\\screens\\hall\\x.txt"},
        // Only the first folder rule applies; the other macro stays.
        {"\\Info\\screens\\hall\\", "door1", "button",
         "<GlobalDirectory>\\<CurrentDirectory>\\x.txt",
         "\\Info\\screens\\hall\\<GlobalDirectory>\\x.txt"},
        // Only one name macro, once.
        {"\\f\\", "door1", "button", "\\<ObjectName>\\<ObjectType>\\<ObjectName>.txt",
         "\\door1\\<ObjectType>\\<ObjectName>.txt"},
        {"", "door1", "button", "<PreviousDirectory>\\a.txt", "a.txt"},
        {"\\Info\\", "a", "b", "\\Info\\plain.txt", "\\Info\\plain.txt"},
        {"\\x\\", "patientobject", "patient", "\\<RootObjectName>\\a.txt", "\\patient\\a.txt"},
        {"\\x\\", "thermometercursor", "tool", "\\<RootObjectName>\\a.txt", "\\thermometer\\a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ExpandObjectPathMacros(c.folder, c.name, c.type, c.file), c.expected);
    }
}

TEST(PathMacros, GlobalExpanderLeavesObjectMacrosAlone) {
    // ExpandPathMacros takes no name or type, so <ObjectName> passes through as plain text.
    struct Case {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"\\Info\\screens\\hall\\", "<CurrentDirectory>\\hallstates.txt",
         "\\Info\\screens\\hall\\hallstates.txt"},
        {"\\Info\\screens\\hall\\", "<PREVIOUSDIRECTORY>\\a.txt", "\\Info\\screens\\a.txt"},
        {"\\Info\\", "<GlobalDirectory>\\images\\a.png", "\\Info\\GlobalReferences\\images\\a.png"},
        {"\\Info\\", "\\Info\\<ObjectName>.txt", "\\Info\\<ObjectName>.txt"},
        // The macro is cut out wherever it stands and the folder goes in front.
        {"\\Info\\", "sub\\<CurrentDirectory>\\a.txt", "\\Info\\sub\\a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpandPathMacros(c.folder, c.name), c.expected);
    }
}

TEST(PathMacros, FileDirectoryIsRelativeToTheProgramFolder) {
    // The g_strAppPath prefix is stripped with case ignored, and the folder keeps its trailing
    // separator. A bare name gives empty text, and an already relative path keeps its folder.
    // ResetGlobals restores the global for later tests.
    g_strAppPath = "/opt/KivDoctor";
    EXPECT_EQ(FileDirectory("/opt/KivDoctor\\Info\\screens\\hall\\hall.txt"),
              "\\Info\\screens\\hall\\");
    EXPECT_EQ(FileDirectory("/OPT/kivdoctor\\Info\\hall.txt"), "\\Info\\");
    EXPECT_EQ(FileDirectory("hall.txt"), "");
    EXPECT_EQ(FileDirectory("\\Info\\x.txt"), "\\Info\\");
    ResetGlobals();
}

// Paths written with "/" split into folder and name as those written with a backslash do,
// in every expander.
TEST(PathMacros, ForwardSlashesSplitLikeBackslashes) {
    g_strAppPath = "/opt/KivDoctor";
    EXPECT_EQ(FileDirectory("/opt/KivDoctor/Info/screens/hall/hall.txt"), "/Info/screens/hall/");
    EXPECT_EQ(FileDirectory("/opt/KivDoctor\\Info/screens\\hall.txt"), "\\Info/screens\\");
    EXPECT_EQ(FileDirectory("/opt/KivDoctor/Info\\x.txt"), "/Info\\");
    ResetGlobals();

    // <PreviousDirectory> cuts at the separator before the last folder, whichever kind it is.
    // <GlobalDirectory> inserts \Info\GlobalReferences in backslash form, and the rest of the path
    // keeps its own slashes.
    struct Case {
        const char* folder;
        const char* file;
        const char* expected;
    } cases[] = {
        {"/Info/screens/hall/", "<CurrentDirectory>\\states.txt", "/Info/screens/hall/states.txt"},
        {"\\Info\\screens\\hall\\", "<CurrentDirectory>/states.txt",
         "\\Info\\screens\\hall\\states.txt"},
        {"/Info/screens/hall/", "<PreviousDirectory>/common/a.txt", "/Info/screens/common/a.txt"},
        {"\\Info\\screens/hall/", "<PreviousDirectory>\\a.txt", "\\Info\\screens/a.txt"},
        {"/Info/", "<globaldirectory>/images/a.png", "\\Info\\GlobalReferences\\images/a.png"},
        {"/x/", "<GlobalDirectory>/tools/<RootObjectName>/frames.txt",
         "\\Info\\GlobalReferences\\tools/stethoscope/frames.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.file);
        EXPECT_EQ(ExpandObjectPathMacros(c.folder, "stethoscopetool", "tool", c.file), c.expected);
        // ExpandPathMacros has no object name, so cases that use <RootObjectName> are checked only
        // on the object expander.
        if (std::string(c.file).find("<RootObjectName>") == std::string::npos) {
            EXPECT_EQ(ExpandPathMacros(c.folder, c.file), c.expected);
        }
    }
}

TEST(PathMacros, RootObjectName) {
    EXPECT_EQ(RootObjectNameOf("thermometertool"), "thermometer");
    EXPECT_EQ(RootObjectNameOf("patientobject"), "patient");
    // Trace: ToolCursorObjectTool loses Tool, then Object, then Cursor, all matched ignoring case,
    // and the leading Tool is left.
    EXPECT_EQ(RootObjectNameOf("ToolCursorObjectTool"), "Tool");  // each only once
}
