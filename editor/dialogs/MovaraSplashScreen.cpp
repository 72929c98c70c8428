/*
 * The about box: draws the about picture at its own size, with two white, bottom-left aligned
 * labels placed after its captions. show makes it modal and visible; any press on the picture
 * itself hides it again. Only the version label gets its text here, through setVersionText.
 */
#include "editor/dialogs/MovaraSplashScreen.h"

#include "editor/dialogs/MovaraDialogPictures.h"

MovaraSplashScreen::MovaraSplashScreen (const juce::String& name)
    : juce::Component (name)
{
    backgroundImage_ = MovaraDialogPictures::aboutBackground();
    // The size follows the picture, so paint, which fills the local bounds, draws it unscaled
    // unless a caller resizes the box.
    setSize (backgroundImage_.getWidth(), backgroundImage_.getHeight());

    // The version sits right after the picture's own version caption.
    versionLabel_ = std::make_unique<juce::Label> ("versionLabel_", juce::String());
    addAndMakeVisible (versionLabel_.get());
    versionLabel_->setBounds (150, 112, 100, 16);
    versionLabel_->setJustificationType (juce::Justification::bottomLeft);
    versionLabel_->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    penggunaLabel_ = std::make_unique<juce::Label> ("penggunaLabel_", juce::String());
    addAndMakeVisible (penggunaLabel_.get());
    penggunaLabel_->setBounds (150, 127, 100, 16);
    penggunaLabel_->setJustificationType (juce::Justification::bottomLeft);
    penggunaLabel_->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    setVisible (false);
}

MovaraSplashScreen::~MovaraSplashScreen()
{
    versionLabel_.reset();
    penggunaLabel_.reset();
}

void MovaraSplashScreen::paint (juce::Graphics& g)
{
    g.drawImage (backgroundImage_, getLocalBounds().toFloat());
}

void MovaraSplashScreen::mouseDown (const juce::MouseEvent&)
{
    hide();
}

void MovaraSplashScreen::show()
{
    // Same guard as the other dialogs: JUCE asserts when a component already modal is made modal
    // again.
    if (! isCurrentlyModal (false))
        enterModalState (true, nullptr, false);

    setVisible (true);
}

void MovaraSplashScreen::hide()
{
    // Unlike the other dialogs, no modal state is handed back to a parent here.
    exitModalState (1);
    setVisible (false);
}

void MovaraSplashScreen::setVersionText (const juce::String& text)
{
    // dontSendNotification: listeners of the label are not told of the change.
    versionLabel_->setText (text, juce::dontSendNotification);
}
