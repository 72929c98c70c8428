// Holds a DLL loaded, as a host holds a plug-in while the user runs an installer:
//   DllHolder.exe <dll> <ready file> <release file>
// Loads the DLL, then creates the ready file and waits until the release file exists (at most
// five minutes, so that a test that dies never leaves it running). Exits 1 when the DLL does not
// load, 0 otherwise.
#include <windows.h>

#include <cstdio>

namespace
{
bool exists (const wchar_t* path) { return GetFileAttributesW (path) != INVALID_FILE_ATTRIBUTES; }
} // namespace

int wmain (int argc, wchar_t** argv)
{
    if (argc != 4)
    {
        std::fputs ("usage: DllHolder.exe <dll> <ready file> <release file>\n", stderr);
        return 2;
    }

    const auto module = LoadLibraryW (argv[1]);
    if (module == nullptr)
    {
        std::fprintf (stderr, "DllHolder: cannot load %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }

    const auto ready = CreateFileW (argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle (ready);

    for (int waited = 0; waited < 300 * 20 && ! exists (argv[3]); ++waited)
        Sleep (50);

    FreeLibrary (module);
    return 0;
}
