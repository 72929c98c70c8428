#pragma once

#include <juce_core/juce_core.h>

// The steps of the Windows replace, open to tests: which failures are worth another try, and how
// many tries a replace took.
namespace AtomicReplace::Windows
{
// Renaming over the target fails while another program has it open. Windows reports that as
// "access denied" (Wine does so whoever holds the file), or as a sharing or lock violation; a
// short wait usually finds it closed. "Access denied" also stands for what no wait mends: a
// read-only preset, a folder where the file should be, an access list that forbids the change.
enum class Failure
{
    held,
    lasting
};

// Judges the error of a failed rename over `target`. For "access denied" the target is looked
// at: read-only, a folder or gone is lasting; any other file is taken as held by someone.
Failure classify (unsigned long renameError, const juce::File& target);

struct Outcome
{
    bool replaced;
    int attempts;
};

// Renames `source` over `target`, trying again while the target is held, for some 400 ms.
Outcome replace (const juce::File& source, const juce::File& target);
}
