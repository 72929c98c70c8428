#include "editor/dialogs/MovaraFileBrowser.h"

#include "editor/controls/Movara2StateKickButton.h"
#include "editor/dialogs/MovaraDialogPictures.h"
#include "editor/dialogs/MovaraModalHandOver.h"
#include "editor/dialogs/MovaraNameBoxKeys.h"
#include "editor/dialogs/MovaraNewFolderComponent.h"

namespace
{
constexpr int checkPeriodMs = 200;
const juce::Colour outlineColour (0xff808080);
}

MovaraFileBrowser::MovaraFileBrowser (const juce::String& name,
                                      const juce::String& /*buttonText*/,
                                      const juce::File& startFolder,
                                      const juce::String& wildcard,
                                      int mode,
                                      int titleKind,
                                      int okFaceKind,
                                      int cancelFaceKind,
                                      int newFolderFaceKind)
    : juce::Component (name),
      wildcard_ (wildcard),
      rootFolder_ (startFolder),
      mode_ (mode),
      titleKind_ (titleKind),
      okFace_ (okFaceKind),
      cancelFace_ (cancelFaceKind),
      newFolderFace_ (newFolderFaceKind)
{
    if (wildcard_.trim().isEmpty())
        wildcard_ = "*";

    const int chooserFlags = chooserFlagsForMode (mode_);

    if (chooserFlags != 0)
        createChildComponents (chooserFlags);
}

MovaraFileBrowser::~MovaraFileBrowser()
{
    stopTimer();
    titleText_.reset();
    okButton_.reset();
    cancelButton_.reset();
    newFolderButton_.reset();
    // Deleting the chooser stops its listing thread; the filter must outlive the chooser.
    fileBrowser_.reset();
    fileFilter_.reset();
    newFolderComponent_.reset();
}

int MovaraFileBrowser::chooserFlagsForMode (int mode)
{
    using F = juce::FileBrowserComponent;

    switch (mode)
    {
        case openFileMode:
            return F::openMode | F::canSelectFiles;
        case openFilesMode:
            return F::openMode | F::canSelectFiles | F::canSelectMultipleItems;
        case openFilesOrFoldersMode:
            return F::openMode | F::canSelectFiles | F::canSelectDirectories | F::canSelectMultipleItems;
        case openFolderMode:
            return F::openMode | F::canSelectDirectories;
        case saveFileMode:
            return F::saveMode | F::canSelectFiles | F::warnAboutOverwriting;
        default:
            return 0;
    }
}

void MovaraFileBrowser::createChildComponents (int chooserFlags)
{
    using F = juce::FileBrowserComponent;

    fileFilter_ = std::make_unique<juce::WildcardFileFilter> ((chooserFlags & F::canSelectFiles) != 0 ? wildcard_ : juce::String(),
                                                              (chooserFlags & F::canSelectDirectories) != 0 ? "*" : juce::String(),
                                                              juce::String());

    backgroundImage_ = MovaraDialogPictures::browserBackground();
    setSize (backgroundImage_.getWidth(), backgroundImage_.getHeight());
    titleImage_ = MovaraDialogPictures::browserTitle (titleKind_);

    titleText_ = std::make_unique<juce::Label> ("titleText_", juce::String());
    addAndMakeVisible (titleText_.get());
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    fileBrowser_ = std::make_unique<juce::FileBrowserComponent> (chooserFlags, rootFolder_, fileFilter_.get(), nullptr);
    addAndMakeVisible (fileBrowser_.get());
    fileBrowser_->setBounds (12, 59, 300, 275);
    fileBrowser_->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    fileBrowser_->addListener (this);

    // The file-name box is the panel's first stop for the keyboard: the focus that the panel is
    // given (when it opens, when the window gets the focus back) lands there.
    // It keeps what was typed when the focus comes back: JUCE's chooser has it select all its
    // text on every focus it gains, so a window that lost the X focus for a moment in the middle
    // of the typing (a host that handles a key itself) had the next key replace the name so far.
    // The box is emptied each time the panel opens, so there is nothing to select then.
    if (auto* fileNameBox = findFileNameBox())
    {
        fileNameBox->setExplicitFocusOrder (1);
        fileNameBox->setSelectAllWhenFocused (false);
    }

    // The chooser's own buttons (the folder-up arrow) want no focus, as the panel's: a click on
    // them hands it on to the file-name box.
    for (auto* child : fileBrowser_->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setWantsKeyboardFocus (false);

    okButton_ = std::make_unique<Movara2StateKickButton> ("OK");
    addAndMakeVisible (okButton_.get());
    okButton_->setImage (getButtonImage (okFace_));
    okButton_->setBounds (179, 336, 132, 51);
    okButton_->onClick = [this] { okButtonClicked(); };

    cancelButton_ = std::make_unique<Movara2StateKickButton> ("CANCEL");
    addAndMakeVisible (cancelButton_.get());
    cancelButton_->setImage (getButtonImage (cancelFace_));
    cancelButton_->setBounds (179, 386, 132, 51);
    cancelButton_->onClick = [this] { cancelButtonClicked(); };

    if (mode_ == saveFileMode)
    {
        newFolderButton_ = std::make_unique<Movara2StateKickButton> ("New Folder");
        addAndMakeVisible (newFolderButton_.get());
        newFolderButton_->setImage (getButtonImage (newFolderFace_));
        newFolderButton_->setBounds (16, 336, 132, 51);

        newFolderComponent_ = std::make_unique<MovaraNewFolderComponent> ("newFolderComponent_", fileBrowser_.get(),
                                                                          "Please enter the name of the new folder:");
        addChildComponent (newFolderComponent_.get());
        newFolderComponent_->setParentIsModal (true);

        newFolderButton_->onClick = [this] { newFolderButtonClicked(); };
    }
}

void MovaraFileBrowser::show()
{
    // A panel of an unknown mode has no buttons: shown modally it could never be closed.
    if (fileBrowser_ == nullptr)
        return;

    MovaraModalHandOver::show (*this, parentIsModal_);

    titleText_->setBounds (0, 0, 300, 37);

    fileBrowser_->refresh();
    fileBrowser_->setFileName (juce::String());

    if (newFolderComponent_ != nullptr)
        newFolderComponent_->setBounds (0, 0, 325, 454);

    setVisible (true);

    if (auto* fileNameBox = findFileNameBox())
        fileNameBox->grabKeyboardFocus();

    timerCallback();
    startTimer (checkPeriodMs);
}

void MovaraFileBrowser::hide()
{
    MovaraModalHandOver::close (*this, parentIsModal_);
    stopTimer();
}

void MovaraFileBrowser::okButtonClicked()
{
    hide();
}

void MovaraFileBrowser::cancelButtonClicked()
{
    hide();
}

void MovaraFileBrowser::newFolderButtonClicked()
{
    if (newFolderComponent_ != nullptr && fileBrowser_->getRoot().isDirectory())
        newFolderComponent_->show();
}

void MovaraFileBrowser::setParentIsModal (bool flag)
{
    parentIsModal_ = flag;
}

void MovaraFileBrowser::paint (juce::Graphics& g)
{
    g.drawImageAt (backgroundImage_, 0, 0);

    if (titleImage_.isValid())
        g.drawImageAt (titleImage_, 0, 0);

    g.setColour (outlineColour);
    g.drawRect (getLocalBounds(), 1);
}

void MovaraFileBrowser::timerCallback()
{
    if (fileBrowser_ == nullptr)
        return;

    if (mode_ == saveFileMode)
        setButtonOn (okButton_.get(), fileBrowser_->currentFileIsValid());
    else if (mode_ == openFileMode)
        setButtonOn (okButton_.get(), fileBrowser_->getSelectedFile (0).existsAsFile());
}

bool MovaraFileBrowser::keyPressed (const juce::KeyPress& key)
{
    return MovaraNameBoxKeys::forwardToNameBox (*this, findFileNameBox(), key);
}

void MovaraFileBrowser::selectionChanged() {}
void MovaraFileBrowser::fileClicked (const juce::File&, const juce::MouseEvent&) {}
void MovaraFileBrowser::browserRootChanged (const juce::File&) {}

void MovaraFileBrowser::fileDoubleClicked (const juce::File&)
{
    // The click is posted and JUCE drops it if OK is disabled by the time it arrives.
    if (okButton_ != nullptr)
        okButton_->triggerClick();
}

juce::Image MovaraFileBrowser::getButtonImage (int kind) const
{
    return MovaraDialogPictures::buttonFace (kind);
}

void MovaraFileBrowser::setButtonOn (juce::Component* button, bool on)
{
    if (button == nullptr)
        return;

    button->setAlpha (on ? 1.0f : 0.5f);
    button->setEnabled (on);
}

juce::TextEditor* MovaraFileBrowser::findFileNameBox() const
{
    if (fileBrowser_ == nullptr)
        return nullptr;

    // The chooser's only text editor child is its file-name box; its index differs between
    // JUCE versions.
    for (auto* child : fileBrowser_->getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            return editor;

    return nullptr;
}
