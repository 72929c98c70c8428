/*
 * Asks for a folder name and creates that folder in the chooser's current root folder. show hands
 * the modal state over from the parent, clears the name box and starts a 200 ms timer that turns
 * OK on only while the box holds text; hide gives the modal state back and stops the timer. OK
 * runs createTypedFolder, which makes the text a legal name, reports an existing target or a
 * failed creation through the hidden alert child, and otherwise re-reads the chooser's listing and
 * closes. Keys that reach the panel itself are passed to the name box.
 */
#include "editor/dialogs/MovaraNewFolderComponent.h"

#include "editor/controls/Movara2StateKickButton.h"
#include "editor/dialogs/MovaraAlertComponent.h"
#include "editor/dialogs/MovaraDialogPictures.h"
#include "editor/dialogs/MovaraModalHandOver.h"
#include "editor/dialogs/MovaraNameBoxKeys.h"
#include "engine/folders/MovaraChildFiles.h"

namespace
{
// How often the OK state follows the name box; show also runs the check once at once.
constexpr int checkPeriodMs = 200;
const char* const folderExistsMessage = "The folder name already exist! Try different name.";
const char* const folderNotCreatedMessage = "Couldn't create the folder! Try different name.";
}

MovaraNewFolderComponent::MovaraNewFolderComponent (const juce::String& name,
                                                    juce::FileBrowserComponent* fileBrowser,
                                                    const juce::String& prompt)
    : juce::Component (name),
      fileBrowser_ (fileBrowser)
{
    // Only a debug check: createTypedFolder calls getRoot and refresh on the chooser without
    // testing it, so a non-null chooser is a precondition.
    jassert (fileBrowser_ != nullptr);

    backgroundImage_ = MovaraDialogPictures::dialogBackground();
    setSize (backgroundImage_.getWidth(), backgroundImage_.getHeight());

    titleText_ = std::make_unique<juce::Label> ("titleText_", prompt);
    addAndMakeVisible (titleText_.get());
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    titleText_->setBounds (0, 169, 325, 60);

    textEditor_ = std::make_unique<juce::TextEditor> ("textEditor_", 0);
    addAndMakeVisible (textEditor_.get());
    textEditor_->setBounds (23, 229, 280, 24);
    // triggerClick posts the click and JUCE drops it when the button is disabled by then, so
    // Return only acts while OK is on.
    textEditor_->onReturnKey = [this] { okButton_->triggerClick(); };
    textEditor_->onEscapeKey = [this] { cancelButton_->triggerClick(); };

    okButton_ = std::make_unique<Movara2StateKickButton> ("OK");
    addAndMakeVisible (okButton_.get());
    okButton_->setImage (MovaraDialogPictures::okButton());
    okButton_->setBounds (16, 307, 132, 51);
    okButton_->onClick = [this] { createTypedFolder(); };

    cancelButton_ = std::make_unique<Movara2StateKickButton> ("CANCEL");
    addAndMakeVisible (cancelButton_.get());
    cancelButton_->setImage (MovaraDialogPictures::cancelButton());
    cancelButton_->setBounds (179, 307, 132, 51);
    cancelButton_->onClick = [this] { hide(); };

    alertComponent_ = std::make_unique<MovaraAlertComponent> ("alertComponent_");
    // Added hidden; showError fills in its message and shows it over the dialog.
    addChildComponent (alertComponent_.get());
    alertComponent_->setBounds (0, 0, 325, 454);
    alertComponent_->setParentIsModal (true);

    // Starts hidden; only show makes it visible.
    setVisible (false);
}

MovaraNewFolderComponent::~MovaraNewFolderComponent()
{
    // The timer callback reads textEditor_ and okButton_, so the timer is stopped before those are
    // reset below.
    stopTimer();
    titleText_.reset();
    textEditor_.reset();
    okButton_.reset();
    cancelButton_.reset();
    alertComponent_.reset();
    // Not owned: only the pointer is cleared, the chooser itself is left alone.
    fileBrowser_ = nullptr;
}

void MovaraNewFolderComponent::setParentIsModal (bool flag)
{
    parentIsModal_ = flag;
}

void MovaraNewFolderComponent::show()
{
    // The parent must leave its modal state before this dialog enters one: releaseParent only acts
    // while the parent is the front modal component, which it no longer is once this dialog is
    // modal.
    MovaraModalHandOver::releaseParent (*this, parentIsModal_);
    textEditor_->clear();
    MovaraModalHandOver::enterModal (*this);
    setVisible (true);

    // Brings OK in line with the freshly cleared box (empty, so off at half alpha) without waiting
    // up to 200 ms for the first tick.
    timerCallback();
    startTimer (checkPeriodMs);
}

void MovaraNewFolderComponent::hide()
{
    // close leaves the modal state, hands it back to the parent when needed and hides the dialog.
    MovaraModalHandOver::close (*this, parentIsModal_);
    stopTimer();
}

void MovaraNewFolderComponent::paint (juce::Graphics& g)
{
    g.drawImageAt (backgroundImage_, 0, 0);
}

void MovaraNewFolderComponent::timerCallback()
{
    // The raw text decides, not the legal name made of it: a name of only illegal characters
    // still enables OK, which then does nothing.
    const bool hasText = textEditor_->getText().isNotEmpty();
    // For example, an empty box gives alpha 0.5 and a disabled OK, while "a" gives alpha 1.0 and
    // an enabled OK.
    okButton_->setAlpha (hasText ? 1.0f : 0.5f);
    okButton_->setEnabled (hasText);
}

bool MovaraNewFolderComponent::keyPressed (const juce::KeyPress& key)
{
    return MovaraNameBoxKeys::forwardToNameBox (*this, textEditor_.get(), key);
}

void MovaraNewFolderComponent::createTypedFolder()
{
    // Characters that the file system forbids are taken out, so the created folder may differ from
    // the text typed; an empty result does nothing and leaves the dialog open.
    const auto name = juce::File::createLegalFileName (textEditor_->getText());

    if (name.isEmpty())
        return;

    // The typed text is a name, even when it starts with "~".
    const auto target = MovaraChildFiles::childOf (fileBrowser_->getRoot(), name);

    // exists is true for a file as well as a folder, so a file of that name also gives the
    // "already exist" message.
    if (target.exists())
    {
        showError (folderExistsMessage);
        return;
    }

    // createDirectory returns a Result; any failure (rights, a bad name) gives the second message.
    if (! target.createDirectory().wasOk())
    {
        showError (folderNotCreatedMessage);
        return;
    }

    // The chooser stays in the folder it shows; only its listing is re-read.
    fileBrowser_->refresh();
    // Closes only on success; after either error the dialog stays open beneath the alert, so
    // another name can be typed.
    hide();
}

void MovaraNewFolderComponent::showError (const juce::String& message)
{
    // The message is set before show, so the alert opens with this text.
    alertComponent_->setMessage (message);
    alertComponent_->show (1, MovaraAlertComponent::alertWarning);
}
