#pragma once

// Runs a program to its end from a test that has threads of its own (audio, a plug-in's message
// thread). JUCE's ChildProcess forks and then builds the argument list in the child, and a child
// that allocates while another thread of the parent held the allocator's lock at the fork waits
// for it forever: seen now and then under the sanitizers. posix_spawn runs nothing of ours
// between the fork and the exec. The program's output goes to /dev/null.

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace SpawnedProgram
{
// The program's exit code; nothing when it could not start or did not end within the time allowed
// (then it is killed and waited for, so that it is no zombie of this process).
inline std::optional<int> run (const juce::StringArray& command, int timeoutMs)
{
    std::vector<std::string> texts;
    for (const auto& argument : command)
        texts.push_back (argument.toStdString());

    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

    pid_t child = 0;
    const int failed = argv.size() > 1 ? posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), environ) : -1;
    posix_spawn_file_actions_destroy (&actions);

    if (failed != 0)
        return std::nullopt;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    int status = 0;

    for (;;)
    {
        const auto ended = waitpid (child, &status, WNOHANG);

        if (ended == child)
            return WIFEXITED (status) ? std::optional<int> (WEXITSTATUS (status)) : std::nullopt;

        if (ended < 0 || juce::Time::getMillisecondCounter() >= deadline)
            break;

        juce::Thread::sleep (5);
    }

    kill (child, SIGKILL);
    waitpid (child, &status, 0);
    return std::nullopt;
}
} // namespace SpawnedProgram
