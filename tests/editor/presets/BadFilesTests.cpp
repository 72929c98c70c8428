// What users' disks really hold: files that cannot be read, pipes and devices where a preset or
// the settings file should be, folders named like presets, link loops, huge folders, factory
// folders that cannot be read. Nothing may crash or hang, and nothing the user saved may be lost.

#include "editor/presets/OptionMenuTreeTestSupport.h"
#include "editor/presets/PresetFileTestSupport.h"

#include "editor/presets/MovaraDefaultPresetInstaller.h"
#include "editor/presets/MovaraPresetMenu.h"
#include "editor/presets/MovaraSettingsFile.h"
#include "engine/PondrelTX5148AudioProcessor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
bool runningAsRoot() { return ::geteuid() == 0; }

bool makeLink (const juce::File& link, const juce::String& target)
{
    return ::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

bool makePipe (const juce::File& file) { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0644) == 0; }

// Code that opens a pipe for reading blocks until a writer comes. The guard plays that writer
// once the time is up, so that a test fails instead of hanging, and records that it had to.
class PipeUnblocker
{
public:
    PipeUnblocker (juce::File pipeFile, std::chrono::milliseconds patience)
        : pipe (std::move (pipeFile)), thread ([this, patience] { watch (patience); })
    {
    }

    ~PipeUnblocker()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        wake.notify_all();
        thread.join();
    }

    bool hadToUnblock() const { return unblocked; }

private:
    void watch (std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> lock (mutex);
        if (wake.wait_for (lock, patience, [this] { return finished; }))
            return;

        while (! finished)
        {
            // Succeeds only while somebody waits to read; closing it at once gives them an end of file.
            const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
            {
                unblocked = true;
                ::close (fd);
            }
            wake.wait_for (lock, std::chrono::milliseconds (50), [this] { return finished; });
        }
    }

    juce::File pipe;
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    std::atomic<bool> unblocked { false };
    std::thread thread;
};

class BadPresetFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = folders.presetRoot();
        ASSERT_TRUE (root.createDirectory());
        menu.setRootFolder (root.getFullPathName());
        menu.setWildcard ("*.mtxp");
    }

    float band1() const { return processor.freqLevel1Parameter->get(); }

    juce::File writeGoodPreset (const juce::String& relativePath, float band1Value)
    {
        return writePresetFile (*stateXmlWithBand1 (processor, band1Value), root.getChildFile (relativePath));
    }

    ScratchFolders folders;
    juce::File root;
    PondrelTX5148AudioProcessor processor;
    MovaraPresetMenu menu { "presetMenu_" };
};
} // namespace

TEST_F (BadPresetFolders, HostileEntriesAreNeitherReadNorOverwritten)
{
    writeGoodPreset ("Good.mtxp", 0.2f);
    const auto garbage = ScratchFolders::addFile (root, "Garbage.mtxp", juce::String::repeatedString ("\x01\xff<", 1000));
    ScratchFolders::addFile (root, "Empty.mtxp", {});
    const auto folderLikePreset = ScratchFolders::addFile (root, "Folder.mtxp/Inside.mtxp", "the user's");
    ASSERT_TRUE (makePipe (root.getChildFile ("Pipe.mtxp")));
    ASSERT_TRUE (makeLink (root.getChildFile ("Zero.mtxp"), "/dev/zero"));
    ASSERT_TRUE (makeLink (root.getChildFile ("Gone.mtxp"), root.getChildFile ("nowhere.mtxp").getFullPathName()));
    ASSERT_TRUE (makeLink (root.getChildFile ("Passwd.mtxp"), "/etc/passwd"));
    {
        juce::FileOutputStream huge (root.getChildFile ("Huge.mtxp"));
        huge.writeRepeatedByte (' ', 2 * 1024 * 1024);
    }
    const auto locked = writeGoodPreset ("Locked.mtxp", 0.9f);
    ::chmod (locked.getFullPathName().toRawUTF8(), 0);

    processor.freqLevel1Parameter->setValueNotifyingHost (0.7f);
    PipeUnblocker guard (root.getChildFile ("Pipe.mtxp"), std::chrono::seconds (5));

    menu.setCurrentPath ("Good.mtxp");
    EXPECT_EQ (menu.getText(), juce::String ("Good"));

    const char* unloadable[] { "Garbage.mtxp", "Empty.mtxp", "Folder.mtxp", "Pipe.mtxp", "Zero.mtxp",
                               "Gone.mtxp", "Passwd.mtxp", "Huge.mtxp" };
    for (const auto* name : unloadable)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (menu.loadPreset (&processor, name), 0);
        EXPECT_FLOAT_EQ (band1(), 0.7f) << "nothing may be applied";
        menu.setCurrentPath (name);
        menu.checkPresetModified (&processor);
    }
    if (! runningAsRoot())
    {
        EXPECT_EQ (menu.loadPreset (&processor, "Locked.mtxp"), 0);
    }

    EXPECT_EQ (menu.loadPreset (&processor, "Good.mtxp"), 1);
    EXPECT_NEAR (band1(), 0.2f, 1.0e-5f);

    // Saving onto what is not a regular preset file must leave it as it was.
    for (const auto* name : { "Folder.mtxp", "Pipe.mtxp", "Zero.mtxp", "Passwd.mtxp" })
        menu.savePreset (&processor, name);

    EXPECT_FALSE (guard.hadToUnblock()) << "a pipe was opened";
    EXPECT_EQ (folderLikePreset.loadFileAsString(), juce::String ("the user's"));
    EXPECT_TRUE (root.getChildFile ("Folder.mtxp").isDirectory());
    EXPECT_EQ (garbage.getSize(), 3000);
    EXPECT_TRUE (juce::File ("/etc/passwd").loadFileAsString().contains ("root"));
    struct stat info;
    EXPECT_TRUE (::lstat (root.getChildFile ("Pipe.mtxp").getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode));
    ::chmod (locked.getFullPathName().toRawUTF8(), 0644);
}

TEST_F (BadPresetFolders, LinkLoopsEndTheScan)
{
    writeGoodPreset ("A/InA.mtxp", 0.1f);
    writeGoodPreset ("B/InB.mtxp", 0.3f);
    ASSERT_TRUE (makeLink (root.getChildFile ("Self"), "."));
    ASSERT_TRUE (makeLink (root.getChildFile ("A/Up"), ".."));
    ASSERT_TRUE (makeLink (root.getChildFile ("A/ToB"), "../B"));
    ASSERT_TRUE (makeLink (root.getChildFile ("B/ToA"), "../A"));
    ASSERT_TRUE (makeLink (root.getChildFile ("B/Root"), root.getFullPathName()));
    ASSERT_TRUE (makeLink (root.getChildFile ("Dangling"), "does/not/exist"));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    menu.setCurrentPath ("B/InB.mtxp");
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

    EXPECT_EQ (menu.getText(), juce::String ("InB"));
    EXPECT_LT (menu.getNextItemId(), 50) << "each real preset is reached a few times at most";
    // The bound stays to catch a scan that walks the loops over and over before it stops (its
    // items are counted above, the folders it walks are not); such a scan takes minutes, a
    // sound one milliseconds, so it is far above what a loaded machine needs.
    EXPECT_LT (elapsed, 60000.0);
    EXPECT_EQ (menu.loadPreset (&processor, "A/ToB/InB.mtxp"), 1);
}

TEST_F (BadPresetFolders, UnreadableFolderIsPassedOver)
{
    if (runningAsRoot())
        GTEST_SKIP() << "read rights do not bind root (editor.UnreadableFilesAsAnUnprivilegedUser runs this as nobody)";

    writeGoodPreset ("Open/Mine.mtxp", 0.4f);
    const auto closed = writeGoodPreset ("Closed/Hidden.mtxp", 0.6f).getParentDirectory();
    ::chmod (closed.getFullPathName().toRawUTF8(), 0);

    menu.setCurrentPath ("Open/Mine.mtxp");
    EXPECT_EQ (menu.getText(), juce::String ("Mine"));
    EXPECT_EQ (menu.loadPreset (&processor, "Closed/Hidden.mtxp"), 0);
    ::chmod (closed.getFullPathName().toRawUTF8(), 0755);
}

TEST_F (BadPresetFolders, TenThousandPresetsInOneFolder)
{
    const auto text = processor.createStateXml (true)->toString();
    auto big = root.getChildFile ("Big");
    ASSERT_TRUE (big.createDirectory());
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE (big.getChildFile ("Preset " + juce::String (i).paddedLeft ('0', 5) + ".mtxp").replaceWithText (text));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    menu.setCurrentPath ("Big/Preset 09999.mtxp");
    const auto scanMs = juce::Time::getMillisecondCounterHiRes() - started;
    std::printf ("[badfiles] scan of 10000 presets in one folder: %.0f ms\n", scanMs);

    EXPECT_EQ (menu.getText(), juce::String ("Preset 09999"));
    EXPECT_EQ (menu.getNextItemId(), 10001);
    EXPECT_EQ (menu.loadPreset (&processor, "Big/Preset 05000.mtxp"), 1);
    // The menu is read from disk on every click. About 0.3 s optimised and 1.3 s in a debug
    // build on an idle machine (a few times that under AddressSanitizer). The bound stays to
    // catch a scan that reads the folder again for each entry, which takes far longer; it
    // leaves room for a loaded machine under a sanitizer.
    EXPECT_LT (scanMs, 60000.0);
}

//==============================================================================
namespace
{
// The editor's own sequence around the settings file: read it, install what is missing, and
// write it again when the editor closes.
struct EditorSession
{
    static void openAndClose()
    {
        bool v100 = false, v110 = false;
        MovaraSettingsFile::read (MovaraFolders::settingsFile(), v100, v110);
        MovaraDefaultPresetInstaller::install (MovaraFolders::factoryPresetRoot(), MovaraFolders::userPresetRoot(), v100, v110);
        MovaraSettingsFile::write (MovaraFolders::settingsFile(), v100, v110);
    }
};

class BadSettingsAndFactoryFolders : public ::testing::Test
{
protected:
    void addFactoryPreset (const juce::String& set, const juce::String& relativePath, const juce::String& content)
    {
        ScratchFolders::addFile (MovaraFolders::factoryPresetRoot().getChildFile (set), relativePath, content);
    }

    juce::File userPreset (const juce::String& relativePath) const { return folders.presetRoot().getChildFile (relativePath); }

    ScratchFolders folders;
};
} // namespace

TEST_F (BadSettingsAndFactoryFolders, SettingsFileThatIsAFolderIsLeftAlone)
{
    const auto settings = MovaraFolders::settingsFile();
    ScratchFolders::addFile (settings, "keep.txt", "the user's");
    addFactoryPreset ("Ver.1.0.0", "Clean.mtxp", "factory");

    EditorSession::openAndClose();
    EditorSession::openAndClose();

    EXPECT_TRUE (settings.isDirectory());
    EXPECT_EQ (settings.getChildFile ("keep.txt").loadFileAsString(), juce::String ("the user's"));
    EXPECT_TRUE (userPreset ("Clean.mtxp").existsAsFile());
}

// The settings file records that a factory set was installed; when it cannot be written, the
// next editor must not copy the set again over presets that the user has changed since.
TEST_F (BadSettingsAndFactoryFolders, UnwritableSettingsDoNotLetFactoryPresetsOverwriteUserChanges)
{
    ScratchFolders::addFile (MovaraFolders::settingsFile(), "keep.txt", "a folder where the file belongs");
    addFactoryPreset ("Ver.1.1.0", "Clean.mtxp", "factory");

    EditorSession::openAndClose();
    ASSERT_TRUE (userPreset ("Clean.mtxp").replaceWithText ("changed by the user"));
    EditorSession::openAndClose();

    EXPECT_EQ (userPreset ("Clean.mtxp").loadFileAsString(), juce::String ("changed by the user"));
}

// A pipe (or a device) counts as an existing file of size 0; opening it to read would hang the
// editor's constructor until somebody writes to it.
TEST_F (BadSettingsAndFactoryFolders, SettingsFileThatIsAPipeIsNotRead)
{
    const auto settings = MovaraFolders::settingsFile();
    settings.getParentDirectory().createDirectory();
    ASSERT_TRUE (makePipe (settings));

    PipeUnblocker guard (settings, std::chrono::seconds (3));
    bool v100 = false, v110 = false;
    MovaraSettingsFile::read (settings, v100, v110);
    EXPECT_FALSE (guard.hadToUnblock()) << "reading the settings file waited on a pipe";
}

TEST_F (BadSettingsAndFactoryFolders, UnreadableOrBrokenFactoryFoldersKeepTheUsersPresets)
{
    const auto mine = ScratchFolders::addFile (folders.presetRoot(), "Mine.mtxp", "the user's");
    const auto sameName = ScratchFolders::addFile (folders.presetRoot(), "Sub/Keep.mtxp", "the user's too");

    // A set that is a file, a set holding a dangling link, and (for other users than root) a set
    // without read rights.
    ScratchFolders::addFile (MovaraFolders::factoryPresetRoot(), "Ver.1.0.0", "not a folder");
    addFactoryPreset ("Ver.1.1.0", "A.mtxp", "factory");
    ASSERT_TRUE (makeLink (MovaraFolders::factoryPresetRoot().getChildFile ("Ver.1.1.0/B.mtxp"), "missing"));
    addFactoryPreset ("All", "Sub/Keep.mtxp", "factory");
    if (! runningAsRoot())
        ::chmod (MovaraFolders::factoryPresetRoot().getChildFile ("All").getFullPathName().toRawUTF8(), 0);

    EditorSession::openAndClose();
    EditorSession::openAndClose();

    EXPECT_EQ (mine.loadFileAsString(), juce::String ("the user's"));
    EXPECT_EQ (sameName.loadFileAsString(), juce::String ("the user's too"));
    ::chmod (MovaraFolders::factoryPresetRoot().getChildFile ("All").getFullPathName().toRawUTF8(), 0755);
}
