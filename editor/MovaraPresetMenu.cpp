/*
 * Shows the current preset's name in the tree menu and marks it with a trailing '*' whenever the
 * processor's values may differ from the file. Paths come relative to the preset root or as full
 * paths; fileForPath turns either into a file that PresetFileAccess checks, reads or writes.
 * Saving ends in setCurrentPath, whose rescan decides the shown text and the modified_ flag.
 */
#include "editor/MovaraPresetMenu.h"

#include "editor/PresetFileAccess.h"
#include "engine/PondrelTX5148AudioProcessor.h"

MovaraPresetMenu::MovaraPresetMenu (const juce::String& name)
    : MovaraOptionMenuTree (name)
{
}

MovaraPresetMenu::~MovaraPresetMenu()
{
    lastPresetXml_.reset();
}

void MovaraPresetMenu::mouseDown (const juce::MouseEvent&)
{
    // The listeners (which load the picked preset) have already run when the mark is cleared.
    if (showMenuAndApplyPick())
        modified_ = false;
}

void MovaraPresetMenu::setCurrentPath (const juce::String& path)
{
    currentPath_ = PresetFileAccess::withPlatformSeparators (path);

    if (rescan())
    {
        // Item ids start at 1, so id 3 names itemNames_[2].
        setText (itemNames_[currentItemId_ - 1], juce::dontSendNotification);
        modified_ = false;
    }
    else
    {
        // A name that the tree does not hold cannot stand for the current values: mark it.
        setText (rootFile().getChildFile (currentPath_).getFileNameWithoutExtension() + "*", juce::dontSendNotification);
        modified_ = true;
    }
}

void MovaraPresetMenu::selectItem (int id)
{
    // The verdict is taken before the base selection runs, and only an accepted id clears the
    // mark.
    const bool accepted = isSelectableItem (id);

    MovaraOptionMenuTree::selectItem (id);

    if (accepted)
        modified_ = false;
}

void MovaraPresetMenu::markModified()
{
    // Returning early keeps the name from gaining a second '*'.
    if (modified_)
        return;

    setText (getText() + "*", juce::dontSendNotification);
    modified_ = true;
}

void MovaraPresetMenu::checkPresetModified (PondrelTX5148AudioProcessor* processor)
{
    if (processor == nullptr)
        return;

    const auto root = rootFile();
    const auto file = PresetFileAccess::resolve (root, currentPath_);

    if (! PresetFileAccess::isExistingPresetFile (root, file))
        return;

    lastPresetXml_ = PresetFileAccess::parsePresetFile (root, file);

    // A match never clears an existing mark; only a difference sets one.
    if (lastPresetXml_ != nullptr && processor->isPresetDifferent (lastPresetXml_.get()))
        markModified();
}

int MovaraPresetMenu::loadPreset (PondrelTX5148AudioProcessor* processor, const juce::String& path)
{
    const auto root = rootFile();
    const auto file = fileForPath (path);

    // Returning 0 means nothing was loaded: no processor, an empty path, or no preset file there.
    if (processor == nullptr || file.getFullPathName().isEmpty()
        || ! PresetFileAccess::isExistingPresetFile (root, file))
        return 0;

    lastPresetXml_ = PresetFileAccess::parsePresetFile (root, file);
    return processor->loadStateFromXml (lastPresetXml_.get(), true);
}

void MovaraPresetMenu::savePreset (PondrelTX5148AudioProcessor* processor, const juce::String& path)
{
    const auto converted = PresetFileAccess::withPlatformSeparators (path);
    const auto file = fileForPath (converted);
    auto relativeName = converted;

    // With no root folder set, or a path already holding it, the shown name is cut to its part
    // relative to the root.
    if (rootFolder_.isEmpty() || converted.contains (rootFolder_))
        relativeName = relativePathOf (converted);

    // Without a processor nothing is written and the shown name stays as it was.
    if (processor == nullptr)
        return;

    // A target outside the preset folders, or one that is no regular file, is never written;
    // the rescan below then shows the name as not saved.
    if (const auto xml = processor->createStateXml (true);
        xml != nullptr && PresetFileAccess::isWritablePresetTarget (rootFile(), file))
        PresetFileAccess::writePresetFile (*xml, file);

    setCurrentPath (relativeName);
}

void MovaraPresetMenu::setModified (bool isModified)
{
    modified_ = isModified;
}

juce::File MovaraPresetMenu::fileForPath (const juce::String& path) const
{
    const auto converted = PresetFileAccess::withPlatformSeparators (path);

    // The same test as in savePreset: such a path counts as full, any other is resolved against
    // the root.
    if (rootFolder_.isEmpty() || converted.contains (rootFolder_))
        return PresetFileAccess::fileFromFullPath (converted);

    return PresetFileAccess::resolve (rootFile(), converted);
}
