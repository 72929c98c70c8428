#include "editor/presets/MovaraPresetMenu.h"

#include "editor/presets/PresetFileAccess.h"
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
    if (applyCurrentPath (path))
    {
        setText (itemNames_[currentItemId_ - 1], juce::dontSendNotification);
        modified_ = false;
    }
    else
    {
        // A name that the tree does not hold cannot stand for the current values: mark it.
        setText (nameOfPath (path) + "*", juce::dontSendNotification);
        modified_ = true;
    }
}

void MovaraPresetMenu::selectItem (int id)
{
    const bool accepted = isSelectableItem (id);

    MovaraOptionMenuTree::selectItem (id);

    if (accepted)
        modified_ = false;
}

void MovaraPresetMenu::markModified()
{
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
    const auto file = fileForCurrentPath (currentPath_);

    if (! PresetFileAccess::isExistingPresetFile (root, file))
        return;

    lastPresetXml_ = PresetFileAccess::parsePresetFile (root, file);

    if (lastPresetXml_ != nullptr && processor->isPresetDifferent (lastPresetXml_.get()))
        markModified();
}

int MovaraPresetMenu::loadPreset (PondrelTX5148AudioProcessor* processor, const juce::String& path)
{
    const auto root = rootFile();
    const auto file = fileForPath (path);

    if (processor == nullptr || file.getFullPathName().isEmpty()
        || ! PresetFileAccess::isExistingPresetFile (root, file))
        return 0;

    lastPresetXml_ = PresetFileAccess::parsePresetFile (root, file);
    return processor->loadStateFromXml (lastPresetXml_.get(), true);
}

void MovaraPresetMenu::savePreset (PondrelTX5148AudioProcessor* processor, const juce::String& path)
{
    const auto file = fileForPath (path);
    const auto relativeName = isFullPath (path) ? relativePathOf (path) : path;

    if (processor == nullptr)
        return;

    // A target outside the preset folders, or one that is no regular file, is never written.
    bool saved = false;

    if (const auto xml = processor->createStateXml (true);
        xml != nullptr && PresetFileAccess::isWritablePresetTarget (rootFile(), file))
        saved = PresetFileAccess::writePresetFile (*xml, file);

    setCurrentPath (relativeName);

    if (saved)
        return;

    // The values are not in any file: the name keeps its mark even where an older file of that
    // name was found, and the owner says so.
    const auto name = file != juce::File() ? file.getFileNameWithoutExtension() : nameOfPath (relativeName);
    setText (name + "*", juce::dontSendNotification);
    modified_ = true;

    if (onSaveFailed != nullptr)
        onSaveFailed();
}

void MovaraPresetMenu::setModified (bool isModified)
{
    modified_ = isModified;
}

bool MovaraPresetMenu::isFullPath (const juce::String& path) const
{
    return rootFolder_.isEmpty() || path.contains (rootFolder_);
}

juce::File MovaraPresetMenu::fileForPath (const juce::String& path) const
{
    // A full path comes from the tree or the save browser and is used as it is: a "\" in it
    // belongs to a name.
    if (isFullPath (path))
        return PresetFileAccess::fileFromFullPath (path);

    return fileForCurrentPath (path);
}
