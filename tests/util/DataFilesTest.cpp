/*
 * Checks the text-file layer against the temporary program folder from TempProgramFolder, where
 * m_data holds shipped files and m_user holds the player's files. Each test writes files with Put,
 * calls InstallNewFolder before any lookup, and then opens paths given through AppPath. Writing
 * and appending are expected to land under m_user while the shipped copy in m_data stays as it
 * was. Messages meant for the user are collected in m_messages, so tests can count them.
 */
#include "util/DataFiles.h"

#include "TempProgramFolder.h"

class DataFilesTest : public TempProgramFolder {};

TEST_F(DataFilesTest, MissingFileShowsTheMessageAndReadsAsEmpty) {
    std::string path = AppPath("\\Info\\nothere.txt");
    TextStream stream = OpenTextStream(path, ForReading, false);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_TRUE(stream.AtEndOfStream());
    EXPECT_EQ(stream.ReadLine(), "");
    // A missing file gives exactly one message, and the closed stream still answers AtEndOfStream
    // and ReadLine as an empty file would.
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, "File " + path + " not found");
    EXPECT_EQ(m_messages.Messages()[0].title, "Kiv Doctor");

    // With the third argument false, writing and appending also refuse a missing file and add one
    // message each, so the count goes from 1 to 3.
    for (int mode : {ForWriting, ForAppending}) {
        EXPECT_FALSE(OpenTextStream(path, mode, false).IsOpen()) << "mode " << mode;
    }
    EXPECT_EQ(m_messages.Messages().size(), 3u);
    EXPECT_FALSE(FileExists(path)) << "nothing was created";
}

TEST_F(DataFilesTest, ReadsCrLfAndBareLfLines) {
    struct Case {
        const char* content;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nc", {"a", "", "c"}},
        {"\r\n", {""}},
        {"tab\there \r\n", {"tab\there "}},  // lines are not trimmed
        {"last\r", {"last"}},
    };
    for (const Case& c : cases) {
        // Each case rewrites f.txt and installs the folder again. The open uses \F.TXT, so the
        // name is found ignoring case. A lone trailing \r, as in "last\r", still ends a line.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.content)));
        Put(m_data / "f.txt", c.content);
        InstallNewFolder();
        TextStream stream = OpenTextStream(AppPath("\\F.TXT"), ForReading, false);
        ASSERT_TRUE(stream.IsOpen());
        std::vector<std::string> lines;
        while (!stream.AtEndOfStream()) lines.push_back(stream.ReadLine());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(DataFilesTest, WritingEmptiesTheFileAndEndsLinesWithCrLf) {
    Put(m_user / "notes.txt", "old content\r\n");
    InstallNewFolder();
    {
        // Opening for writing empties the existing user file even when nothing is written. The
        // inner scope closes the stream before the check.
        TextStream stream = OpenTextStream(AppPath("\\notes.txt"), ForWriting, true);
        ASSERT_TRUE(stream.IsOpen());
    }
    EXPECT_EQ(Get(m_user / "notes.txt"), "");

    // The missing folder "new" is made under m_user. WriteLine adds CR LF, while Write adds
    // nothing, so "two" has no line ending.
    TextStream stream = OpenTextStream(AppPath("\\new\\notes2.txt"), ForWriting, true);
    stream.WriteLine("one");
    stream.Write("two");
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(Get(m_user / "new" / "notes2.txt"), "one\r\ntwo");
}

TEST_F(DataFilesTest, AppendingToAShippedFileKeepsItsContent) {
    Put(m_data / "record.txt", "shipped\r\n");
    InstallNewFolder();
    // The file exists only in m_data, yet appending with false still works. The result in m_user
    // starts with the shipped text.
    TextStream stream = OpenTextStream(AppPath("\\record.txt"), ForAppending, false);
    ASSERT_TRUE(stream.IsOpen());
    stream.WriteLine("added");
    stream.Close();
    EXPECT_EQ(Get(m_user / "record.txt"), "shipped\r\nadded\r\n");
    EXPECT_EQ(Get(m_data / "record.txt"), "shipped\r\n");
}

TEST_F(DataFilesTest, ExistsDeleteAndCopy) {
    Put(m_data / "Info" / "Scripts" / "EasyScript.txt", "easy\r\n");
    InstallNewFolder();
    // The lower-case path finds EasyScript.txt, and the copy lands under m_user.
    EXPECT_TRUE(FileExists(AppPath("\\info\\scripts\\easyscript.txt")));
    ASSERT_TRUE(CopyDataFile(AppPath("\\Info\\Scripts\\EasyScript.txt"),
                             AppPath("\\Info\\Scripts\\Active.txt")));
    EXPECT_EQ(Get(m_user / "Info" / "Scripts" / "Active.txt"), "easy\r\n");
    DeleteFileIfExists(AppPath("\\info\\scripts\\active.txt"));
    EXPECT_FALSE(FileExists(AppPath("\\Info\\Scripts\\Active.txt")));
    DeleteFileIfExists(AppPath("\\Info\\Scripts\\Active.txt"));  // already gone: nothing
    // None of the calls above, including the second delete, adds a message.
    EXPECT_TRUE(m_messages.Messages().empty());
}
