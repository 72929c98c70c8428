// The Windows replace against the file system's own answers (under Wine in CI): how long it keeps
// trying over a held preset, and which refusals end it at once.
#include "editor/filesystem/AtomicReplaceWindows.h"

#include "editor/filesystem/SaveTemporaryFiles.h"
#include "editor/presets/MovaraPresetMenu.h"
#include "editor/presets/OptionMenuTreeTestSupport.h"
#include "editor/presets/PresetFileAccess.h"
#include "editor/presets/PresetFileTestSupport.h"

#include <gtest/gtest.h>

#if JUCE_WINDOWS

#include "editor/WindowsApi.h"

namespace
{
using AtomicReplace::Windows::Failure;

// The file kept open, as another program would hold it, until this goes.
class HeldOpen
{
public:
    HeldOpen (const juce::File& file, DWORD share)
        : handle_ (CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr))
    {
        EXPECT_NE (handle_, INVALID_HANDLE_VALUE) << file.getFullPathName();
    }

    ~HeldOpen()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle (handle_);
    }

    HeldOpen (const HeldOpen&) = delete;
    HeldOpen& operator= (const HeldOpen&) = delete;

private:
    HANDLE handle_;
};

// How readers open files: JUCE's own streams share reading and writing, not deletion.
constexpr DWORD readersShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD sharesEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class AtomicReplaceWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (source.replaceWithText ("new"));
    }

    void TearDown() override
    {
        SetFileAttributesW (target.getFullPathName().toWideCharPointer(), FILE_ATTRIBUTE_NORMAL);
        folder.deleteRecursively();
    }

    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("pondrel-replace-" + juce::Uuid().toString()) };
    const juce::File source { folder.getChildFile (SaveTemporaryFiles::newName()) };
    const juce::File target { folder.getChildFile ("Target.mtxp") };
};
} // namespace

TEST_F (AtomicReplaceWindows, AHeldTargetIsTriedFortyTimesThenLeftWhole)
{
    ASSERT_TRUE (target.replaceWithText ("old"));

    for (const DWORD share : { DWORD (0), readersShare })
    {
        SCOPED_TRACE (share);
        AtomicReplace::Windows::Outcome outcome {};

        {
            const HeldOpen reader (target, share);
            outcome = AtomicReplace::Windows::replace (source, target);
        }

        EXPECT_FALSE (outcome.replaced);
        EXPECT_EQ (outcome.attempts, 40);
        EXPECT_EQ (target.loadFileAsString(), juce::String ("old"));
        EXPECT_EQ (source.loadFileAsString(), juce::String ("new")) << "the temporary file stays for its owner";
    }

    const auto outcome = AtomicReplace::Windows::replace (source, target);
    EXPECT_TRUE (outcome.replaced);
    EXPECT_EQ (outcome.attempts, 1);
    EXPECT_EQ (target.loadFileAsString(), juce::String ("new"));
}

TEST_F (AtomicReplaceWindows, AFolderAtTheTargetEndsTheReplaceAtOnce)
{
    ASSERT_TRUE (target.getChildFile ("Inner.mtxp").create());

    const auto outcome = AtomicReplace::Windows::replace (source, target);

    EXPECT_FALSE (outcome.replaced);
    EXPECT_EQ (outcome.attempts, 1);
    EXPECT_TRUE (target.getChildFile ("Inner.mtxp").existsAsFile());
    EXPECT_TRUE (source.existsAsFile());
}

// What each refusal of a rename means. Wine answers "access denied" for a held target, as
// Windows does for a reader that does not share deletion: the target itself tells it apart from
// a read-only file or a folder, which no wait mends.
TEST_F (AtomicReplaceWindows, OnlyAHeldFileIsWorthAnotherTry)
{
    const auto file = folder.getChildFile ("File.mtxp");
    const auto readOnly = folder.getChildFile ("ReadOnly.mtxp");
    const auto subfolder = folder.getChildFile ("Sub.mtxp");
    ASSERT_TRUE (file.replaceWithText ("x"));
    ASSERT_TRUE (readOnly.replaceWithText ("x"));
    ASSERT_TRUE (SetFileAttributesW (readOnly.getFullPathName().toWideCharPointer(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE (subfolder.createDirectory());

    struct Case
    {
        const char* what;
        DWORD error;
        juce::File target;
        DWORD heldWithShare; // ~0: not held
        Failure expected;
    };

    constexpr DWORD notHeld = ~DWORD (0);
    const Case cases[] = {
        { "sharing violation", ERROR_SHARING_VIOLATION, file, notHeld, Failure::held },
        { "lock violation", ERROR_LOCK_VIOLATION, file, notHeld, Failure::held },
        { "held by a reader", ERROR_ACCESS_DENIED, file, readersShare, Failure::held },
        { "held, sharing nothing", ERROR_ACCESS_DENIED, file, 0, Failure::held },
        { "held, sharing deletion", ERROR_ACCESS_DENIED, file, sharesEverything, Failure::held },
        { "read-only", ERROR_ACCESS_DENIED, readOnly, notHeld, Failure::lasting },
        { "read-only and held", ERROR_ACCESS_DENIED, readOnly, readersShare, Failure::lasting },
        { "a folder", ERROR_ACCESS_DENIED, subfolder, notHeld, Failure::lasting },
        { "no target", ERROR_ACCESS_DENIED, folder.getChildFile ("Missing.mtxp"), notHeld, Failure::lasting },
        { "disk full", ERROR_DISK_FULL, file, notHeld, Failure::lasting },
        { "path not found", ERROR_PATH_NOT_FOUND, file, notHeld, Failure::lasting },
        { "name too long", ERROR_FILENAME_EXCED_RANGE, file, notHeld, Failure::lasting },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<HeldOpen> holder;

        if (c.heldWithShare != notHeld)
            holder = std::make_unique<HeldOpen> (c.target, c.heldWithShare);

        EXPECT_EQ (AtomicReplace::Windows::classify (c.error, c.target), c.expected) << c.what;
    }
}

// A save over a preset that another program keeps open fails as any failed save does: the name
// keeps its mark, the older file stays whole and no temporary file is left.
TEST (SaveOverAHeldPresetWindows, FailsAndLeavesTheOlderFileWhole)
{
    ScratchFolders folders;
    const auto root = folders.presetRoot();
    ASSERT_TRUE (root.createDirectory());
    PondrelTX5148AudioProcessor processor;
    Inspectable<MovaraPresetMenu> menu ("presetMenu_");
    menu.setRootFolder (root.getFullPathName());
    menu.setWildcard ("*.mtxp");

    const auto old = writePresetFile (*stateXmlWithBand1 (processor, 0.1f), root.getChildFile ("Old.mtxp"));
    const auto oldText = old.loadFileAsString();

    {
        const HeldOpen reader (old, readersShare);
        processor.freqLevel1Parameter->setValueNotifyingHost (0.9f);
        menu.savePreset (&processor, "Old.mtxp");
    }

    EXPECT_EQ (old.loadFileAsString(), oldText);
    EXPECT_EQ (menu.getText(), juce::String ("Old*"));
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, false).size(), 1);

    // Once let go, the same save goes through.
    menu.savePreset (&processor, "Old.mtxp");
    EXPECT_EQ (menu.getText(), juce::String ("Old"));
    EXPECT_NE (old.loadFileAsString(), oldText);
}

#endif
