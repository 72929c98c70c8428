// Saves and the preset gate's file lookups as each platform's own file system calls make them:
// nothing here needs links or POSIX calls, so the same cases run on Windows too.

#include "editor/filesystem/EntryTimes.h"

#include "editor/filesystem/SaveTemporaryFiles.h"
#include "editor/presets/PresetFileAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
class SaveOnEveryPlatform : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("pondrel-save-" + juce::Uuid().toString()) };
};

// A preset-shaped document whose text is `size` bytes or more, every byte of its filler the same.
std::unique_ptr<juce::XmlElement> documentOf (char filler, int size)
{
    auto xml = std::make_unique<juce::XmlElement> ("movaraPatch");
    xml->createNewChildElement ("Filler")->addTextElement (juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) (unsigned char) filler), size));
    return xml;
}

// Everything the opened file holds, read to its end. JUCE's own whole-file reads take the length
// from the path, which by then may name the next file, and would mix two whole files themselves.
juce::MemoryBlock readToEnd (const juce::File& file)
{
    juce::MemoryBlock data;
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return data;

    char buffer[16384];

    for (int n; (n = in.read (buffer, (int) sizeof (buffer))) > 0;)
        data.append (buffer, (size_t) n);

    return data;
}

juce::MemoryBlock textOf (const juce::XmlElement& xml)
{
    juce::MemoryOutputStream text;
    xml.writeTo (text, {});
    return text.getMemoryBlock();
}
} // namespace

// Large files of different sizes, replaced back and forth while another thread keeps reading
// them: a replace that copies, truncates or lets the reader in between shows up as a read that
// is neither file.
TEST_F (SaveOnEveryPlatform, ReadersFindTheOldOrTheNewFileNeverAMix)
{
    const auto target = folder.getChildFile ("Swap.mtxp");
    const std::unique_ptr<juce::XmlElement> documents[] = { documentOf ('a', 300000), documentOf ('b', 170000) };
    const juce::MemoryBlock texts[] = { textOf (*documents[0]), textOf (*documents[1]) };

    ASSERT_TRUE (PresetFileAccess::writePresetFile (*documents[0], target));

    std::atomic<bool> writing { true };
    std::atomic<int> reads { 0 }, mixedReads { 0 }, missedReads { 0 }, failedParses { 0 };

    // Every other read is the preset menu's own, which must find a whole preset each time too.
    std::thread reader ([&] {
        while (writing)
        {
            const auto read = readToEnd (target);

            if (read.isEmpty())
                ++missedReads;
            else if (read != texts[0] && read != texts[1])
                ++mixedReads;

            if (PresetFileAccess::parsePresetFile (folder, target) == nullptr)
                ++failedParses;

            ++reads;

            // A pause with the file closed, as any real reader leaves one: Wine, unlike Windows,
            // refuses every rename over a file that is open at all, and its reads are slow.
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });

    int failedSaves = 0;
    const auto end = juce::Time::getMillisecondCounter() + 3000;

    for (int i = 1; juce::Time::getMillisecondCounter() < end || reads < 200; ++i)
        if (! PresetFileAccess::writePresetFile (*documents[i % 2], target))
            ++failedSaves;

    writing = false;
    reader.join();

    EXPECT_GE (reads.load(), 200);
    EXPECT_EQ (mixedReads.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ (missedReads.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ (failedParses.load(), 0) << "of " << reads.load() << " reads";
    EXPECT_EQ (failedSaves, 0);
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, juce::String (SaveTemporaryFiles::namePrefix) + "*").isEmpty())
        << "every temporary file was renamed into place";
}

TEST_F (SaveOnEveryPlatform, OnlyStaleTemporaryFilesAreRemoved)
{
    const auto now = juce::Time::getCurrentTime();
    const auto longAgo = now - juce::RelativeTime::milliseconds (SaveTemporaryFiles::staleAfterMilliseconds + 60000);
    const auto justNow = now - juce::RelativeTime::milliseconds (SaveTemporaryFiles::staleAfterMilliseconds - 60000);

    const auto stale = folder.getChildFile (SaveTemporaryFiles::newName());
    const auto fresh = folder.getChildFile (SaveTemporaryFiles::newName());
    const auto staleFolder = folder.getChildFile (SaveTemporaryFiles::newName());
    const auto stalePreset = folder.getChildFile ("Old.mtxp");
    const auto nested = folder.getChildFile ("Keys").getChildFile (SaveTemporaryFiles::newName());

    for (const auto& file : { stale, fresh, stalePreset, nested })
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("x"));
    }

    for (const auto& file : { stale, stalePreset, nested })
        ASSERT_TRUE (file.setLastModificationTime (longAgo)) << file.getFullPathName();

    // A folder stays whatever its age.
    ASSERT_TRUE (staleFolder.createDirectory());
    ASSERT_TRUE (setEntryModificationTime (staleFolder, longAgo));
    ASSERT_LT (staleFolder.getLastModificationTime(), now - juce::RelativeTime::milliseconds (SaveTemporaryFiles::staleAfterMilliseconds));

    ASSERT_TRUE (fresh.setLastModificationTime (justNow));

    SaveTemporaryFiles::removeStale (folder, now);

    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (fresh.existsAsFile());
    EXPECT_TRUE (staleFolder.isDirectory());
    EXPECT_TRUE (stalePreset.existsAsFile());
    EXPECT_TRUE (nested.existsAsFile()) << "subfolders are their own saves' business";
}

TEST_F (SaveOnEveryPlatform, LookupsTellFilesFromFoldersAndResolveTheRealPath)
{
    const auto file = folder.getChildFile ("Keys").getChildFile ("Soft.mtxp");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("x"));

    EXPECT_TRUE (PresetFileAccess::isRegularFile (file));
    EXPECT_FALSE (PresetFileAccess::isRegularFile (file.getParentDirectory()));
    EXPECT_FALSE (PresetFileAccess::isRegularFile (folder.getChildFile ("Missing.mtxp")));

    // The temporary folder itself may be reached through a link; compare with its real form.
    const auto realFolder = PresetFileAccess::canonicalFile (folder);
    ASSERT_TRUE (realFolder.isDirectory());
    EXPECT_EQ (PresetFileAccess::canonicalFile (file), realFolder.getChildFile ("Keys").getChildFile ("Soft.mtxp"));
    EXPECT_EQ (PresetFileAccess::canonicalFile (folder.getChildFile ("Keys").getChildFile ("New").getChildFile ("A.mtxp")),
               realFolder.getChildFile ("Keys").getChildFile ("New").getChildFile ("A.mtxp"))
        << "a missing tail is appended as written";

#if JUCE_WINDOWS
    // Device names open anywhere on Windows and would never end or block as a preset.
    for (const char* device : { "CON", "NUL", "nul.mtxp", "COM1" })
        EXPECT_FALSE (PresetFileAccess::isRegularFile (folder.getChildFile (device))) << device;

    // Windows paths are compared without regard to case; the real path is the one on disk.
    const auto otherCase = juce::File (file.getFullPathName().toUpperCase());
    EXPECT_EQ (PresetFileAccess::canonicalFile (otherCase).getFileName(), juce::String ("Soft.mtxp"));
    EXPECT_TRUE (PresetFileAccess::isExistingPresetFile (folder, otherCase));
#endif
}
