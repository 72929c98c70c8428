#include "editor/desktop/DesktopOpener.h"

#include <juce_events/juce_events.h>

#if JUCE_WINDOWS

#include "editor/WindowsApi.h"

#include <objbase.h>
#include <shellapi.h>

namespace DesktopOpener
{
namespace
{
// Shell extensions that ShellExecuteEx may hand the target to expect COM on the calling
// thread. The host has usually set it up already; when it chose another threading model, the
// call goes ahead with the host's.
class ScopedComForShell
{
public:
    ScopedComForShell() : initialised_ (SUCCEEDED (CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ScopedComForShell()
    {
        if (initialised_)
            CoUninitialize();
    }

    ScopedComForShell (const ScopedComForShell&) = delete;
    ScopedComForShell& operator= (const ScopedComForShell&) = delete;

private:
    const bool initialised_;
};

bool shellExecute (const juce::String& target)
{
    const ScopedComForShell com;

    SHELLEXECUTEINFOW info {};
    info.cbSize = sizeof (info);
    // No error box of the shell's own: the editor shows its alert instead. NOASYNC: the call
    // returns only once the shell has handed the target on, so that its outcome is known here.
    // No process handle is asked for, so nothing is left to close or wait for.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = nullptr; // the default action: open a document or folder, browse a page
    info.lpFile = target.toWideCharPointer();
    info.lpParameters = nullptr;
    info.nShow = SW_SHOWNORMAL;

    return ShellExecuteExW (&info) != FALSE;
}
}

void open (const juce::String& target, std::function<void()> whenNothingCouldOpenIt)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (target.isEmpty() || ! shellExecute (target))
        if (whenNothingCouldOpenIt != nullptr)
            whenNothingCouldOpenIt();
}
}

#endif
