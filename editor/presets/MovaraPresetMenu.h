#pragma once

#include "editor/presets/MovaraOptionMenuTree.h"

#include <functional>
#include <memory>

class PondrelTX5148AudioProcessor;

// The preset selector: a folder-tree menu of the preset files that also loads and saves
// presets through the processor and marks the name with a trailing "*" when the current
// values no longer match the named preset file (or the file is not in the tree).
// Every operation that needs the processor takes it as a pointer; a null pointer does nothing.
class MovaraPresetMenu : public MovaraOptionMenuTree
{
public:
    explicit MovaraPresetMenu (const juce::String& name);
    ~MovaraPresetMenu() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void setCurrentPath (const juce::String& path) override;
    void selectItem (int id) override;

    // Appends "*" to the label text once.
    virtual void markModified();
    // Re-reads the current preset file; marks the name when its values differ from the current ones.
    virtual void checkPresetModified (PondrelTX5148AudioProcessor* processor);
    // Reads the preset file at path (relative to the root, or a full path below it) and applies
    // it; returns the processor's load status (0 when nothing could be read).
    virtual int loadPreset (PondrelTX5148AudioProcessor* processor, const juce::String& path);
    // Writes the current setting as a preset file at path and makes that file current. When the
    // file could not be written the name shows "*" and onSaveFailed runs.
    virtual void savePreset (PondrelTX5148AudioProcessor* processor, const juce::String& path);
    // Sets the flag alone; the label text is left as it is.
    virtual void setModified (bool isModified);

    // The file that loadPreset and savePreset use for a path.
    juce::File fileForPath (const juce::String& path) const;

    // Called after a save that did not write its file.
    std::function<void()> onSaveFailed;

protected:
    // A path that holds the root's text is a full path; any other is relative to the root.
    bool isFullPath (const juce::String& path) const;

    bool modified_ = false;
    std::unique_ptr<juce::XmlElement> lastPresetXml_;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraPresetMenu)
};
