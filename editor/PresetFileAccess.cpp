#include "editor/PresetFileAccess.h"
#include "engine/PatchXmlDocument.h"

#if ! JUCE_WINDOWS
 #include <climits>
 #include <cstdlib>
 #include <sys/stat.h>
#endif

namespace PresetFileAccess
{
namespace
{
    // The fully resolved path of an existing file or folder; empty when it does not exist or
    // cannot be looked at.
    juce::String realPathOfExisting (const juce::File& file)
    {
       #if JUCE_WINDOWS
        return file.exists() ? file.getFullPathName() : juce::String();
       #else
        char resolved[PATH_MAX];

        if (::realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
            return {};

        return juce::String::fromUTF8 (resolved);
       #endif
    }

}

bool isRegularFile (const juce::File& file)
{
   #if JUCE_WINDOWS
    return file.existsAsFile();
   #else
    // existsAsFile is also true for devices, pipes and sockets, which must never be opened
    // as a preset or settings file (a pipe would block, /dev/zero would never end).
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #endif
}

juce::String withPlatformSeparators (const juce::String& path)
{
    const auto separator = juce::File::getSeparatorChar();
    return path.replaceCharacter ('\\', separator).replaceCharacter ('/', separator);
}

juce::File fileFromFullPath (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    return juce::File (path);
}

juce::File resolve (const juce::File& root, const juce::String& presetPath)
{
    return root.getChildFile (withPlatformSeparators (presetPath));
}

juce::File canonicalFile (const juce::File& file)
{
    if (file == juce::File())
        return {};

    juce::StringArray missingTail;
    auto existing = file;

    for (;;)
    {
        const auto real = realPathOfExisting (existing);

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
            existing = existing.getChildFile (part);
    }

    return existing;
}

bool isInsideRoot (const juce::File& root, const juce::File& file)
{
    if (root == juce::File() || file == juce::File())
        return false;

    const auto canonicalRoot = canonicalFile (root);
    const auto canonical = canonicalFile (file);
    return canonical == canonicalRoot || canonical.isAChildOf (canonicalRoot);
}

bool isExistingPresetFile (const juce::File& root, const juce::File& file)
{
    return isInsideRoot (root, file) && isRegularFile (canonicalFile (file));
}

bool isWritablePresetTarget (const juce::File& root, const juce::File& file)
{
    if (! isInsideRoot (root, file))
        return false;

    const auto canonical = canonicalFile (file);
    return ! canonical.exists() || isRegularFile (canonical);
}

std::unique_ptr<juce::XmlElement> parsePresetFile (const juce::File& root, const juce::File& file)
{
    if (! isExistingPresetFile (root, file))
        return nullptr;

    const auto canonical = canonicalFile (file);

    if (canonical.getSize() > maxPresetFileBytes)
        return nullptr;

    juce::FileInputStream in (canonical);

    if (! in.openedOk())
        return nullptr;

    // The file may have grown since its size was taken: never read more than the limit allows.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) maxPresetFileBytes + 1);

    if ((juce::int64) data.getSize() > maxPresetFileBytes)
        return nullptr;

    return PatchXmlDocument::parseFileData (data.getData(), data.getSize());
}

bool writePresetFile (const juce::XmlElement& xml, const juce::File& target)
{
    if (target == juce::File() || ! target.getParentDirectory().createDirectory())
        return false;

    juce::MemoryOutputStream text;
    xml.writeTo (text, {});

    // Hidden and without the preset extension, so that nothing that lists presets (the folder
    // menu of another editor, say) ever shows the half-written file next to the real ones.
    juce::TemporaryFile temporary (target, target.getSiblingFile ("." + target.getFileName() + ".saving-"
                                                                  + juce::Uuid().toString()));

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // A short write (a full disk, a size limit) is not reported by the stream: only a complete
    // file may replace the target.
    if (temporary.getFile().getSize() != (juce::int64) text.getDataSize())
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}
}
