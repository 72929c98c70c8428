#include "editor/filesystem/FileSystemLookups.h"

#if JUCE_WINDOWS

#include "editor/WindowsApi.h"

#include <vector>

namespace FileSystemLookups
{
namespace
{
// Opens the path only to look at it: no data access, shared with everyone, links followed.
// BACKUP_SEMANTICS lets a folder be opened as well.
class LookupHandle
{
public:
    explicit LookupHandle (const juce::File& file)
        : handle_ (CreateFileW (file.getFullPathName().toWideCharPointer(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr))
    {
    }

    ~LookupHandle()
    {
        if (isOpen())
            CloseHandle (handle_);
    }

    LookupHandle (const LookupHandle&) = delete;
    LookupHandle& operator= (const LookupHandle&) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// GetFinalPathNameByHandle answers in the long form ("\\?\C:\..." or "\\?\UNC\server\..."),
// which JUCE's File does not parse; the usual form names the same thing.
juce::String withoutLongPathPrefix (const juce::String& path)
{
    if (path.startsWith ("\\\\?\\UNC\\"))
        return "\\\\" + path.substring (8);

    if (path.startsWith ("\\\\?\\"))
        return path.substring (4);

    return path;
}
}

juce::String realPathOfExisting (const juce::File& file)
{
    const LookupHandle handle (file);

    if (! handle.isOpen())
        return {};

    std::vector<wchar_t> buffer (MAX_PATH + 1);

    for (;;)
    {
        const auto length = GetFinalPathNameByHandleW (handle.get(), buffer.data(), (DWORD) buffer.size(), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);

        // A drive without a letter cannot be named in the usual form: the path as given still
        // names the existing file.
        if (length == 0)
            return file.getFullPathName();

        if (length < buffer.size())
            return withoutLongPathPrefix (juce::String (buffer.data(), (size_t) length));

        buffer.resize ((size_t) length + 1);
    }
}

bool isRegularFile (const juce::File& file)
{
    const LookupHandle handle (file);

    // A device ("CON", "NUL", a serial port) or a pipe opens too, but is no file on a disk.
    if (! handle.isOpen() || GetFileType (handle.get()) != FILE_TYPE_DISK)
        return false;

    BY_HANDLE_FILE_INFORMATION info {};
    return GetFileInformationByHandle (handle.get(), &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
}

#endif
