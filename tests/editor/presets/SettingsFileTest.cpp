/*
 * Tests the settings file that records which versioned preset sets have been copied, and the
 * installer that copies those sets into the user's preset folder. MovaraSettingsFile::write and
 * read keep two flags as attributes of a PresetProperties element. The tests check that read
 * parses leniently and gives false for a missing file, a folder or an oversized file. The
 * DefaultPresetInstaller fixture builds a factory folder and a user root inside one temporary
 * folder. It hands its v100 and v110 members to install, so each test reads back what the
 * installer recorded.
 */
#include "editor/presets/MovaraDefaultPresetInstaller.h"
#include "editor/presets/MovaraSettingsFile.h"
#include <gtest/gtest.h>

namespace
{
// createTempFile only yields an unused name in the system temp folder. The constructor makes that
// name a directory, and the destructor deletes it with everything inside, so each test leaves
// nothing behind.
struct TemporaryFolder
{
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    juce::File folder { juce::File::createTempFile ("pondrel-settings") };
};

struct FlagsRead
{
    bool v100 = false, v110 = false;
};

// Both flags start false, so a read that leaves them untouched reports false.
FlagsRead readFlagsFrom (const juce::File& file)
{
    FlagsRead flags;
    MovaraSettingsFile::read (file, flags.v100, flags.v110);
    return flags;
}
} // namespace

// The Movara/Settings folders do not exist beforehand, so write must create them. The expected
// text pins JUCE's default XML output, with CRLF line ends and a two-space indent.
TEST (SettingsFile, IsWrittenInJucesDefaultTextFormat)
{
    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("Movara").getChildFile ("Settings").getChildFile ("PondrelTX5148.setting");

    MovaraSettingsFile::write (file, true, false);

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.loadFileAsString(),
               juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "\r\n"
                             "<movaraPluginProperty>\r\n"
                             "  <PresetProperties v100Copied=\"true\" v110Copied=\"false\"/>\r\n"
                             "</movaraPluginProperty>\r\n"));
}

TEST (SettingsFile, ReadsWhatItWrote)
{
    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("PondrelTX5148.setting");

    // All four flag combinations are written over the same file in turn, so each write must fully
    // replace the previous content.
    for (const auto& [v100, v110] : { std::pair { false, false }, { true, false }, { false, true }, { true, true } })
    {
        MovaraSettingsFile::write (file, v100, v110);
        const auto flags = readFlagsFrom (file);
        EXPECT_EQ (flags.v100, v100);
        EXPECT_EQ (flags.v110, v110);
    }
}

TEST (SettingsFile, ReadsHandWrittenFilesLeniently)
{
    struct Case
    {
        const char* description;
        const char* content;
        bool v100, v110;
    };

    // These rows pin how read treats files that write did not produce. The root's name is ignored.
    // The child's element name matches in any case, but attribute names must match case exactly.
    // Values such as yes, 1, True and " yes" count as true, while 0, "", no and a missing
    // attribute count as false. Only the first PresetProperties child directly under the root is
    // read, and text that is not XML, or empty text, gives false for both flags.
    const Case cases[] = {
        { "both true", "<movaraPluginProperty><PresetProperties v100Copied=\"true\" v110Copied=\"true\"/></movaraPluginProperty>", true, true },
        { "another root name", "<something><PresetProperties v100Copied=\"true\" v110Copied=\"1\"/></something>", true, true },
        { "child in small letters", "<movaraPluginProperty><presetproperties v100Copied=\"yes\" v110Copied=\"True\"/></movaraPluginProperty>", true, true },
        { "first of two children counts", "<r><Other/><PresetProperties v100Copied=\"true\"/><PresetProperties v110Copied=\"true\"/></r>", true, false },
        { "attribute in another case", "<r><PresetProperties V100Copied=\"true\" v110Copied=\"true\"/></r>", false, true },
        { "leading blank before yes", "<r><PresetProperties v100Copied=\" yes\" v110Copied=\"no\"/></r>", true, false },
        { "false, 0 and empty", "<r><PresetProperties v100Copied=\"0\" v110Copied=\"\"/></r>", false, false },
        { "missing attributes", "<r><PresetProperties/></r>", false, false },
        { "no PresetProperties", "<movaraPluginProperty/>", false, false },
        { "grandchild does not count", "<r><x><PresetProperties v100Copied=\"true\"/></x></r>", false, false },
        { "not XML", "v100Copied=true", false, false },
        { "empty file", "", false, false },
    };

    TemporaryFolder temp;
    const auto file = temp.folder.getChildFile ("PondrelTX5148.setting");

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithText (c.content));
        const auto flags = readFlagsFrom (file);
        EXPECT_EQ (flags.v100, c.v100) << c.description;
        EXPECT_EQ (flags.v110, c.v110) << c.description;
    }
}

TEST (SettingsFile, MissingFolderOrOversizedFileGivesFalseFlags)
{
    TemporaryFolder temp;

    // A path that does not exist and a path that names a folder must both read as false.
    EXPECT_FALSE (readFlagsFrom (temp.folder.getChildFile ("absent.setting")).v100);
    EXPECT_FALSE (readFlagsFrom (temp.folder).v100) << "a folder is not a settings file";

    const auto big = temp.folder.getChildFile ("big.setting");
    juce::String padding;
    // Padding of maximumSize spaces puts the file above maximumSize even though it is well-formed
    // XML with both flags true. Both flags must therefore come out false.
    padding = padding.paddedRight (' ', (int) MovaraSettingsFile::maximumSize);
    big.replaceWithText ("<r><PresetProperties v100Copied=\"true\" v110Copied=\"true\"/>" + padding + "</r>");
    const auto flags = readFlagsFrom (big);
    EXPECT_FALSE (flags.v100);
    EXPECT_FALSE (flags.v110);
}

//==============================================================================
namespace
{
// A factory folder and a user preset root side by side in a temporary folder.
struct DefaultPresetInstaller : public ::testing::Test
{
    juce::File factory() const { return temp.folder.getChildFile ("factory"); }
    // The user root lies several folders deep under documents. None of these folders exist until
    // the installer or a test creates them.
    juce::File userRoot() const { return temp.folder.getChildFile ("documents").getChildFile ("Movara").getChildFile ("Presets").getChildFile ("PondrelTX5148"); }

    // Creating the parent folder first lets relative paths with a subfolder, such as
    // Guitar/Crunch.mtxp, be written.
    void addFactoryFile (const juce::String& set, const juce::String& relativePath, const juce::String& content)
    {
        const auto f = factory().getChildFile (set).getChildFile (relativePath);
        f.getParentDirectory().createDirectory();
        ASSERT_TRUE (f.replaceWithText (content));
    }

    void install() { MovaraDefaultPresetInstaller::install (factory(), userRoot(), v100, v110); }

    TemporaryFolder temp;
    bool v100 = false, v110 = false;
};
} // namespace

// With both flags false, each versioned set is copied into the root with its subfolders kept, and
// both flags turn true. The All set is not copied when versioned sets are present.
TEST_F (DefaultPresetInstaller, CopiesBothVersionedSetsWithTheirFolders)
{
    addFactoryFile ("Ver.1.0.0", "Guitar/Crunch.mtxp", "a");
    addFactoryFile ("Ver.1.1.0", "Bass/Slap.mtxp", "b");
    addFactoryFile ("All", "Everything.mtxp", "c");

    install();

    EXPECT_TRUE (v100);
    EXPECT_TRUE (v110);
    EXPECT_EQ (userRoot().getChildFile ("Guitar/Crunch.mtxp").loadFileAsString(), "a");
    EXPECT_EQ (userRoot().getChildFile ("Bass/Slap.mtxp").loadFileAsString(), "b");
    EXPECT_FALSE (userRoot().getChildFile ("Everything.mtxp").exists());
}

// With both flags already true nothing is copied, and the root is not even created.
TEST_F (DefaultPresetInstaller, InstalledSetsAreNotCopiedAgain)
{
    addFactoryFile ("Ver.1.0.0", "Crunch.mtxp", "a");
    addFactoryFile ("Ver.1.1.0", "Slap.mtxp", "b");
    addFactoryFile ("All", "Everything.mtxp", "c");
    v100 = v110 = true;

    install();

    EXPECT_FALSE (userRoot().exists()) << "a deleted preset root stays deleted";
}

// Only the set not yet recorded is copied, and never over a preset the user already has.
TEST_F (DefaultPresetInstaller, OnlyTheNewSetIsCopiedAndKeepsTheUsersFiles)
{
    // Old.mtxp lies in the set already recorded, so it must stay untouched. New.mtxp lies in the
    // set being copied, so the user's copy must survive the copy.
    addFactoryFile ("Ver.1.0.0", "Old.mtxp", "factory old");
    addFactoryFile ("Ver.1.1.0", "New.mtxp", "factory new");
    addFactoryFile ("Ver.1.1.0", "Added.mtxp", "factory added");
    userRoot().createDirectory();
    userRoot().getChildFile ("Old.mtxp").replaceWithText ("changed by the user");
    userRoot().getChildFile ("New.mtxp").replaceWithText ("changed by the user");
    v100 = true;

    install();

    EXPECT_TRUE (v110);
    EXPECT_EQ (userRoot().getChildFile ("Old.mtxp").loadFileAsString(), "changed by the user");
    EXPECT_EQ (userRoot().getChildFile ("New.mtxp").loadFileAsString(), "changed by the user");
    EXPECT_EQ (userRoot().getChildFile ("Added.mtxp").loadFileAsString(), "factory added");
}

// With no versioned folders present, the All set fills a root that does not exist, and neither
// flag is set. A second install, with the root now present, copies nothing.
TEST_F (DefaultPresetInstaller, CompleteSetSeedsOnlyAMissingRootAndIsNotRecorded)
{
    addFactoryFile ("All", "Everything.mtxp", "c");

    install();

    EXPECT_FALSE (v100);
    EXPECT_FALSE (v110);
    EXPECT_EQ (userRoot().getChildFile ("Everything.mtxp").loadFileAsString(), "c");

    // The next opening finds the root in place and copies nothing over the user's changes.
    userRoot().getChildFile ("Everything.mtxp").replaceWithText ("changed by the user");
    install();
    EXPECT_EQ (userRoot().getChildFile ("Everything.mtxp").loadFileAsString(), "changed by the user");
}

TEST_F (DefaultPresetInstaller, MissingFactoryFoldersChangeNothing)
{
    install();

    EXPECT_FALSE (v100);
    EXPECT_FALSE (v110);
    EXPECT_FALSE (userRoot().exists());
}

// The flags report only copies that succeeded, so a failed copy is not recorded as done.
TEST_F (DefaultPresetInstaller, FailedCopyLeavesItsFlagFalse)
{
    addFactoryFile ("Ver.1.0.0", "Crunch.mtxp", "a");
    addFactoryFile ("Ver.1.1.0", "Slap.mtxp", "b");
    // A file where the root folder should be makes every copy fail.
    userRoot().getParentDirectory().createDirectory();
    userRoot().replaceWithText ("in the way");

    install();

    EXPECT_FALSE (v100);
    EXPECT_FALSE (v110);
}
