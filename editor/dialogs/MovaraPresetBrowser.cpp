#include "editor/dialogs/MovaraPresetBrowser.h"

#include "editor/controls/Movara2StateKickButton.h"
#include "editor/dialogs/MovaraOverwriteComponent2.h"
#include "editor/presets/MovaraPresetMenu.h"
#include "editor/presets/PresetFileAccess.h"
#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/folders/MovaraChildFiles.h"
#include "engine/folders/MovaraFolders.h"

namespace
{
const juce::String presetExtension (".mtxp");
}

MovaraPresetBrowser::MovaraPresetBrowser (const juce::String& name,
                                          const juce::String& buttonText,
                                          const juce::File& startFolder,
                                          const juce::String& wildcard,
                                          int mode,
                                          int titleKind,
                                          int okFaceKind,
                                          int cancelFaceKind,
                                          int newFolderFaceKind,
                                          PondrelTX5148AudioProcessor* processor,
                                          MovaraPresetMenu* presetMenu)
    : MovaraFileBrowser (name, buttonText, startFolder, wildcard, mode, titleKind, okFaceKind, cancelFaceKind, newFolderFaceKind),
      processor_ (processor),
      presetMenu_ (presetMenu)
{
    overwriteComponent_ = std::make_unique<MovaraOverwriteComponent2> ("overwriteComponent_", processor_, presetMenu_);
    addChildComponent (overwriteComponent_.get());
    overwriteComponent_->setParentIsModal (true);
}

MovaraPresetBrowser::~MovaraPresetBrowser()
{
    processor_ = nullptr;
    presetMenu_ = nullptr;
    overwriteComponent_.reset();
}

bool MovaraPresetBrowser::isInsidePresetRoot (const juce::String& path, const juce::String& root)
{
    // The whole-word test alone also passes a sibling folder such as "PondrelTX5148 Old", where
    // the preset menu neither writes nor lists presets: a save there would be lost. So the path
    // must also really lie inside the root.
    return path.indexOfWholeWord (root) >= 0
           && PresetFileAccess::isInsideRoot (juce::File (root), juce::File (path));
}

juce::File MovaraPresetBrowser::typedFile() const
{
    const auto folder = fileBrowser_->getRoot();
    const auto* box = findFileNameBox();
    const auto text = box != nullptr ? box->getText() : juce::String();

    // As the chooser does: no name means the folder itself, and a path from the top is taken
    // as it is. Anything else is a name (or names divided by the separator) in the folder:
    // the chooser's own getChildFile would read a leading "~" as a home folder.
    return MovaraChildFiles::descendantOf (folder, text);
}

void MovaraPresetBrowser::timerCallback()
{
    if (mode_ != saveFileMode || fileBrowser_ == nullptr)
        return;

    const auto typed = typedFile();
    const auto path = typed.getFullPathName();
    // Made anew each tick, so that the root follows wherever the documents folder is now.
    const auto root = MovaraFolders::userPresetRoot().getFullPathName();

    if (! isInsidePresetRoot (path, root))
    {
        setButtonOn (okButton_.get(), false);
        setButtonOn (newFolderButton_.get(), false);
        return;
    }

    setButtonOn (newFolderButton_.get(), true);
    setButtonOn (okButton_.get(), ! typed.isDirectory());
}

void MovaraPresetBrowser::okButtonClicked()
{
    if (mode_ != saveFileMode)
        return;

    saveTypedPreset();

    if (processor_ != nullptr)
        processor_->updateHostDisplay();
}

void MovaraPresetBrowser::cancelButtonClicked()
{
    hide();
}

void MovaraPresetBrowser::saveTypedPreset()
{
    if (presetMenu_ == nullptr || processor_ == nullptr || fileBrowser_ == nullptr)
        return;

    auto path = typedFile().getFullPathName();
    const auto root = MovaraFolders::userPresetRoot().getFullPathName();

    if (! isInsidePresetRoot (path, root))
        return;

    if (path.isEmpty())
        return;

    // With an empty file-name box the selection is the current folder itself: no name typed.
    if (path == fileBrowser_->getRoot().getFullPathName())
        return;

    if (! path.endsWith (presetExtension))
        path += presetExtension;

    const auto target = PresetFileAccess::fileFromFullPath (path);

    // The extension may turn the name into a link that leads out of the preset folders.
    if (! PresetFileAccess::isInsideRoot (juce::File (root), target))
        return;

    if (target.existsAsFile())
    {
        overwriteComponent_->setBounds (0, 0, 325, 454);
        overwriteComponent_->targetPath_ = target.getFullPathName();

        const auto name = path.getLastCharacters (path.length() - root.length() - 1);
        overwriteComponent_->setMessage ("Are you sure you want to overwrite this preset?\n\n\"" + name + "\"");
        overwriteComponent_->show (2, MovaraAlertComponent::alertWarning);
        return;
    }

    presetMenu_->savePreset (processor_, path);
    processor_->setCurrentPresetPath (presetMenu_->getCurrentPath());
    fileBrowser_->refresh();
    hide();
}
