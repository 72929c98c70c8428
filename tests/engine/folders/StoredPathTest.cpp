// Stored and typed preset paths resolved against a folder, as each platform writes paths.
#include "engine/folders/MovaraChildFiles.h"
#include "engine/folders/PathSyntax.h"

#include <gtest/gtest.h>

// Each case pairs a text with the root length PathSyntax::rootLength must find; a relative name,
// "~" and ".." have none. On Windows a drive plus separator gives 3 and a bare drive 2, while "1:"
// is not a drive. A leading slash of either kind gives 1, and a server root runs through the share
// name: "\\server\share" is 2 + 6 + 1 + 5 = 14. Elsewhere only "/" starts a root, and any run of
// them counts as 1.
TEST (StoredPaths, RootsAreReadFromTheTextAlone)
{
    const struct
    {
        const char* path;
        int rootLength;
    } cases[] = {
        { "", 0 },
        { "Keys", 0 },
        { "~Bright.mtxp", 0 },
        { "..", 0 },
#if JUCE_WINDOWS
        { "C:\\Presets\\x", 3 },
        { "c:/Presets", 3 },
        { "C:", 2 },
        { "C:x", 2 },
        { "1:\\x", 0 },
        { "\\Presets", 1 },
        { "/Presets", 1 },
        { "\\\\server\\share\\Keys", 14 },
        { "//server/share", 14 },
        { "\\\\server", 8 },
#else
        { "/Presets", 1 },
        { "//Presets", 1 },
        { "\\Presets", 0 },
        { "C:\\Presets", 0 },
#endif
    };

    // Streaming the path names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ (PathSyntax::rootLength (c.path), c.rootLength) << c.path;
}

#if JUCE_WINDOWS
// Relative paths are joined to the preset root with "." dropped and ".." folded. Climbing stops at
// the drive: the root sits six folders below C:, so eight steps up end at "C:\x.mtxp". A "~" is
// kept as part of the name.
TEST (StoredPaths, EitherSlashDividesFoldersAndAbsolutePathsKeepTheirRoot)
{
    const juce::File root ("C:\\Users\\me\\Documents\\Movara\\Presets\\PondrelTX5148");

    const struct
    {
        const char* path;
        const char* expected;
    } cases[] = {
        { "Keys\\Soft.mtxp", "C:\\Users\\me\\Documents\\Movara\\Presets\\PondrelTX5148\\Keys\\Soft.mtxp" },
        { "Keys/Soft.mtxp", "C:\\Users\\me\\Documents\\Movara\\Presets\\PondrelTX5148\\Keys\\Soft.mtxp" },
        { "Keys/../Bass\\.\\Deep.mtxp", "C:\\Users\\me\\Documents\\Movara\\Presets\\PondrelTX5148\\Bass\\Deep.mtxp" },
        { "..\\..\\Other.mtxp", "C:\\Users\\me\\Documents\\Movara\\Other.mtxp" },
        { "..\\..\\..\\..\\..\\..\\..\\..\\x.mtxp", "C:\\x.mtxp" },
        { "D:\\Elsewhere\\x.mtxp", "D:\\Elsewhere\\x.mtxp" },
        { "D:/Elsewhere/../x.mtxp", "D:\\x.mtxp" },
        { "\\\\server\\share\\Keys\\x.mtxp", "\\\\server\\share\\Keys\\x.mtxp" },
        // A root without a drive is the preset root's drive, whatever folder the host runs in.
        { "\\Elsewhere\\x.mtxp", "C:\\Elsewhere\\x.mtxp" },
        { "/home/me/Documents/Movara/Presets/PondrelTX5148/Keys/Soft.mtxp", "C:\\home\\me\\Documents\\Movara\\Presets\\PondrelTX5148\\Keys\\Soft.mtxp" },
        { "~Bright.mtxp", "C:\\Users\\me\\Documents\\Movara\\Presets\\PondrelTX5148\\~Bright.mtxp" },
    };

    for (const auto& c : cases)
    {
        // Both readers must give the same file for every case.
        EXPECT_EQ (MovaraChildFiles::descendantOf (root, c.path).getFullPathName(), juce::String (c.expected)) << c.path;
        EXPECT_EQ (MovaraChildFiles::atStoredPath (root, c.path).getFullPathName(), juce::String (c.expected)) << c.path;
    }
}
#endif
