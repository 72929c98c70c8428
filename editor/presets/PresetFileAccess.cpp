#include "editor/presets/PresetFileAccess.h"
#include "editor/filesystem/AtomicReplace.h"
#include "editor/filesystem/FileSystemLookups.h"
#include "editor/filesystem/FolderSync.h"
#include "editor/filesystem/SaveTemporaryFiles.h"
#include "engine/folders/MovaraChildFiles.h"
#include "engine/patch/PatchXmlDocument.h"

namespace PresetFileAccess
{
namespace
{
// Creates the folder and any missing folders above it, and syncs the folder that holds each new
// one: a preset saved into a folder that a power cut then takes away is lost as well.
bool createFolderDurably (const juce::File& folder)
{
    juce::Array<juce::File> missing;

    for (auto f = folder; ! f.isDirectory() && f.getParentDirectory() != f; f = f.getParentDirectory())
        missing.insert (0, f);

    if (! folder.createDirectory())
        return false;

    for (const auto& created : missing)
        if (! FolderSync::syncFolder (created.getParentDirectory()))
            return false;

    return true;
}
}

bool isRegularFile (const juce::File& file)
{
    return FileSystemLookups::isRegularFile (file);
}

juce::File fileFromFullPath (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}

juce::File resolve (const juce::File& root, const juce::String& presetPath)
{
    return MovaraChildFiles::atStoredPath (root, presetPath);
}

juce::File canonicalFile (const juce::File& file)
{
    if (file == juce::File())
        return {};

    juce::StringArray missingTail;
    auto existing = file;

    for (;;)
    {
        const auto real = FileSystemLookups::realPathOfExisting (existing);

        if (real.isNotEmpty())
        {
            existing = juce::File (real);
            break;
        }

        const auto parent = existing.getParentDirectory();

        if (parent == existing)
            return file;

        missingTail.insert (0, existing.getFileName());
        existing = parent;
    }

    for (const auto& part : missingTail)
    {
        if (part == "..")
            existing = existing.getParentDirectory();
        else if (part.isNotEmpty() && part != ".")
            existing = MovaraChildFiles::childOf (existing, part);
    }

    return existing;
}

bool isInsideRoot (const juce::File& root, const juce::File& file)
{
    if (root == juce::File() || file == juce::File())
        return false;

    // juce::File resolves "." and ".." in its path text, so both sides are already in the form
    // that the kernel will be handed. Links are not followed: an entry the user placed inside the
    // root is inside, wherever it points. The root may be reached by another spelling (its real
    // path), which counts as well.
    const auto isBelow = [&file] (const juce::File& folder) {
        return file == folder || file.isAChildOf (folder);
    };

    return isBelow (root) || isBelow (canonicalFile (root));
}

bool isExistingPresetFile (const juce::File& root, const juce::File& file)
{
    return isInsideRoot (root, file) && isRegularFile (file);
}

bool isWritablePresetTarget (const juce::File& root, const juce::File& file)
{
    if (! isInsideRoot (root, file))
        return false;

    // A link to a regular file counts as one: the save replaces the link, never its target.
    return ! file.exists() || isRegularFile (file);
}

std::unique_ptr<juce::XmlElement> parsePresetFile (const juce::File& root, const juce::File& file)
{
    if (! isExistingPresetFile (root, file))
        return nullptr;

    if (file.getSize() > maxPresetFileBytes)
        return nullptr;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return nullptr;

    // Read what was opened up to its end, never more than the limit allows: the file may have
    // grown since its size was taken, and a save may have put another file in its place since it
    // was opened. JUCE's readIntoMemoryBlock would take the length from the path, that is from
    // the newer file, and cut the opened one short.
    juce::MemoryBlock data;
    char buffer[16384];

    while ((juce::int64) data.getSize() <= maxPresetFileBytes)
    {
        const auto wanted = juce::jmin ((juce::int64) sizeof (buffer), maxPresetFileBytes + 1 - (juce::int64) data.getSize());
        const auto n = in.read (buffer, (int) wanted);

        if (n <= 0)
            break;

        data.append (buffer, (size_t) n);
    }

    if ((juce::int64) data.getSize() > maxPresetFileBytes)
        return nullptr;

    return PatchXmlDocument::parseFileData (data.getData(), data.getSize());
}

bool writePresetFile (const juce::XmlElement& xml, const juce::File& target)
{
    if (target == juce::File())
        return false;

    const auto folder = target.getParentDirectory();

    if (! createFolderDurably (folder))
        return false;

    SaveTemporaryFiles::removeStale (folder);

    juce::MemoryOutputStream text;
    xml.writeTo (text, {});

    // Replacing the target renames over it, so a link there is replaced by the saved file and
    // the file it pointed to stays as it was.
    juce::TemporaryFile temporary (target, MovaraChildFiles::childOf (folder, SaveTemporaryFiles::newName()));

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
            return false;

        // JUCE's flush also syncs the file's data to the disk (fsync on POSIX, FlushFileBuffers
        // on Windows) and records a failure in the status: the text is durable before the
        // rename can make it the preset.
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A short write (a full disk, a size limit) is not reported by the stream: only a complete
    // file may replace the target.
    if (temporary.getFile().getSize() != (juce::int64) text.getDataSize())
        return false;

    if (! AtomicReplace::replaceTargetWithTemporary (temporary))
        return false;

    // Until the folder is synced, a power cut can bring back the older file, or none at all,
    // after the save was shown as done.
    return FolderSync::syncFolder (folder);
}
}
