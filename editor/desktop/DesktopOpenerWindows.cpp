#include "editor/desktop/DesktopOpenerWindows.h"
#include "editor/desktop/DesktopOpener.h"

#include <juce_events/juce_events.h>

#if JUCE_WINDOWS

#include "editor/WindowsApi.h"

#include <objbase.h>
#include <shellapi.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace DesktopOpener
{
namespace
{
// The launch thread's own COM apartment, which shell extensions that ShellExecuteEx hands the
// target to expect.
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

// Only ever touched on the message thread.
Windows::Shell& replacedShell()
{
    static Windows::Shell shell;
    return shell;
}

std::atomic<int> pendingLaunches { 0 };

// Whether launch threads may still post their outcome to the message thread. JUCE deletes the
// gate before its message manager when it shuts down (the host closed the last instance); a
// launch that ends later drops its outcome, as nobody is left to tell.
class ReportGate : private juce::DeletedAtShutdown
{
public:
    struct State
    {
        std::mutex lock;
        bool open = true;
    };

    ~ReportGate() override
    {
        {
            const std::lock_guard<std::mutex> hold (state_->lock);
            state_->open = false;
        }

        clearSingletonInstance();
    }

    std::shared_ptr<State> state() const { return state_; }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ReportGate)

private:
    const std::shared_ptr<State> state_ = std::make_shared<State>();
};

JUCE_IMPLEMENT_SINGLETON (ReportGate)

// Everything a launch thread reads, its own copies: the editor that asked may be gone before
// the shell returns.
struct Launch
{
    juce::String target;
    Windows::Shell shell;
    std::function<void()> whenNothingCouldOpenIt;
    std::shared_ptr<ReportGate::State> gate;
    HMODULE module = nullptr;
};

void reportOnTheMessageThread (Launch& launch, bool opened)
{
    const std::lock_guard<std::mutex> hold (launch.gate->lock);

    if (launch.gate->open)
    {
        // The handler goes along and is called, or dropped, on the message thread.
        juce::MessageManager::callAsync ([opened, whenNothingCouldOpenIt = std::move (launch.whenNothingCouldOpenIt)] {
            --pendingLaunches;

            if (! opened && whenNothingCouldOpenIt != nullptr)
                whenNothingCouldOpenIt();
        });
    }
    else
    {
        --pendingLaunches;
    }
}

DWORD WINAPI runLaunch (void* parameter)
{
    std::unique_ptr<Launch> launch (static_cast<Launch*> (parameter));
    const auto opened = launch->shell != nullptr ? launch->shell (launch->target) : shellExecute (launch->target);
    reportOnTheMessageThread (*launch, opened);

    const auto module = launch->module;
    launch.reset();

    // The thread holds its own reference to the plug-in's module, taken before it started: a
    // host that unloads the plug-in while the shell is still busy leaves the code this thread
    // runs in place until it is done.
    FreeLibraryAndExitThread (module, 0);
}

// The module whose code runs the launch: the plug-in's DLL, or a test program.
HMODULE referenceToThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR> (&runLaunch), &module);
    return module;
}

bool startLaunch (const juce::String& target, std::function<void()> whenNothingCouldOpenIt)
{
    auto launch = std::make_unique<Launch>();
    launch->target = target;
    launch->shell = replacedShell();
    launch->whenNothingCouldOpenIt = std::move (whenNothingCouldOpenIt);
    launch->gate = ReportGate::getInstance()->state();
    launch->module = referenceToThisModule();

    if (launch->module == nullptr)
        return false;

    ++pendingLaunches;
    const auto thread = CreateThread (nullptr, 0, runLaunch, launch.get(), 0, nullptr);

    if (thread == nullptr)
    {
        --pendingLaunches;
        FreeLibrary (launch->module);
        return false;
    }

    // The thread owns the launch now, and ends on its own.
    launch.release();
    CloseHandle (thread);
    return true;
}
} // namespace

void open (const juce::String& target, std::function<void()> whenNothingCouldOpenIt)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (target.isNotEmpty() && startLaunch (target, whenNothingCouldOpenIt))
        return;

    if (whenNothingCouldOpenIt != nullptr)
        whenNothingCouldOpenIt();
}

namespace Windows
{
void replaceShellForTesting (Shell shell)
{
    JUCE_ASSERT_MESSAGE_THREAD
    replacedShell() = std::move (shell);
}

int numPending()
{
    return pendingLaunches.load();
}
}
} // namespace DesktopOpener

#endif
