/*
 * Tests parseStartOptions on a table of argument lists: the file argument, the --user-folder
 * switch, --version, and refusal of a second file or an unknown option. Also tests userWorkFolder
 * under a temporary HOME. The folder is made on the first call and reused on the next, and a plain
 * file of the same name gives an empty result and is kept.
 */
#include "start_options.h"
#include "temp_work_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace hb362;

TEST(StartOptions, ReadsTheFileTheMenuSwitchAndTheVersion) {
    struct Case {
        QStringList arguments;
        QString file; // relative to the working folder
        bool userFolder;
        bool version;
        bool refused;
    };
    const Case cases[] = {
        {{}, {}, false, false, false},
        {{"room 101.HB362"}, "room 101.HB362", false, false, false},
        {{"--user-folder", "a.HB362"}, "a.HB362", true, false, false},
        {{"--version"}, {}, false, true, false},
        {{"a.HB362", "b.HB362"}, {}, false, false, true},
        {{"--no-such-option"}, {}, false, false, true},
    };
    for (const Case& c : cases) {
        const StartOptions start = parseStartOptions(c.arguments);
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // A refused list is known only by a non-empty error; its file and switches are then not
        // checked.
        EXPECT_EQ(!start.error.isEmpty(), c.refused);
        if (c.refused)
            continue;
        // The file is made absolute at once: the menu start changes folder after this.
        EXPECT_EQ(start.file,
                  c.file.isEmpty() ? QString() : QDir::current().absoluteFilePath(c.file));
        EXPECT_EQ(start.userFolder, c.userFolder);
        EXPECT_EQ(start.version, c.version);
    }
}

TEST(StartOptions, TheUserFolderIsMadeWhenMissingAndNeverOverAFile) {
    test::TempWorkDir dir;
    const QByteArray oldHome = qgetenv("HOME");
    // The folder is expected directly under HOME, so pointing HOME at the temporary folder puts
    // HB362 there.
    qputenv("HOME", dir.path().toUtf8());

    const QString folder = userWorkFolder();
    EXPECT_EQ(folder, dir.filePath("HB362"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(userWorkFolder(), folder); // an existing folder is used as it is

    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(dir.writeFile("HB362", "not a folder"));
    // With a plain file named HB362 in the folder's place, no folder name comes back and the file
    // keeps its kind.
    EXPECT_TRUE(userWorkFolder().isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath("HB362")).isFile());

    qputenv("HOME", oldHome);
}
