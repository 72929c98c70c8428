#pragma once

#include "editor/dialogs/MovaraFileBrowser.h"

class PondrelTX5148AudioProcessor;
class MovaraPresetMenu;
class MovaraOverwriteComponent2;

// The save browser: saves the current setting under the typed name inside the user preset
// root, asking before it overwrites an existing preset. Outside the root OK and New Folder
// are off.
class MovaraPresetBrowser : public MovaraFileBrowser
{
public:
    MovaraPresetBrowser (const juce::String& componentName,
                         const juce::String& buttonText,
                         const juce::File& startFolder,
                         const juce::String& wildcard,
                         int mode,
                         int titleKind,
                         int okFaceKind,
                         int cancelFaceKind,
                         int newFolderFaceKind,
                         PondrelTX5148AudioProcessor* processor,
                         MovaraPresetMenu* presetMenu);
    ~MovaraPresetBrowser() override;

    void okButtonClicked() override;
    void cancelButtonClicked() override;
    void timerCallback() override;

    // Checks the typed name, then saves it as a preset or asks before overwriting.
    void saveTypedPreset();

    // True when root occurs in path as a whole word and path lies inside the root (the root
    // itself included).
    static bool isInsidePresetRoot (const juce::String& path, const juce::String& root);

private:
    // The file that the name in the file-name box stands for in the chooser's current folder.
    juce::File typedFile() const;

    PondrelTX5148AudioProcessor* processor_ = nullptr;
    MovaraPresetMenu* presetMenu_ = nullptr;
    std::unique_ptr<MovaraOverwriteComponent2> overwriteComponent_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraPresetBrowser)
};
