#include "editor/dialogs/MovaraAlertComponent.h"

#include "editor/controls/Movara2StateKickButton.h"
#include "editor/dialogs/MovaraDialogPictures.h"
#include "editor/dialogs/MovaraModalHandOver.h"

MovaraAlertComponent::MovaraAlertComponent (const juce::String& name)
    : juce::Component (name)
{
    backgroundImage_ = MovaraDialogPictures::dialogBackground();
    setSize (backgroundImage_.getWidth(), backgroundImage_.getHeight());

    iconImage_ = getIconImage (iconKind_);
    parentIsModal_ = false;

    titleText_ = std::make_unique<juce::Label> ("titleText_", juce::String());
    addAndMakeVisible (titleText_.get());
    titleText_->setJustificationType (juce::Justification::centred);
    titleText_->setColour (juce::Label::textColourId, juce::Colour (0xffffffff));

    okButton_ = std::make_unique<Movara2StateKickButton> ("OK");
    addAndMakeVisible (okButton_.get());
    okButton_->setImage (getButtonImage (okFace_));
    okButton_->onClick = [this] { okButtonClicked(); };

    cancelButton_ = std::make_unique<Movara2StateKickButton> ("CANCEL");
    addAndMakeVisible (cancelButton_.get());
    cancelButton_->setImage (getButtonImage (cancelFace_));
    cancelButton_->onClick = [this] { cancelButtonClicked(); };

    // The alert's keys: showing it gives the focus to OK (the first of its buttons that wants
    // it), where Return presses OK.
    okButton_->setWantsKeyboardFocus (true);
    cancelButton_->setWantsKeyboardFocus (true);

    setVisible (false);
}

MovaraAlertComponent::~MovaraAlertComponent()
{
    titleText_.reset();
    okButton_.reset();
    cancelButton_.reset();
}

void MovaraAlertComponent::setMessage (const juce::String& text)
{
    titleText_->setText (text, juce::dontSendNotification);
}

void MovaraAlertComponent::show (int numButtons, int iconKind)
{
    if (numButtons != 1 && numButtons != 2)
        return;

    MovaraModalHandOver::show (*this, parentIsModal_);

    // Decoding is the costly part, so a picture is decoded only when the kind changes.
    if (iconKind != iconKind_)
    {
        iconKind_ = iconKind;
        iconImage_ = getIconImage (iconKind_);
    }

    titleText_->setBounds (32, 136, 261, 181);

    if (numButtons == 2)
    {
        okButton_->setBounds (16, 307, 132, 51);
        cancelButton_->setVisible (true);
        cancelButton_->setBounds (179, 307, 132, 51);
    }
    else
    {
        okButton_->setBounds (97, 307, 132, 51);
        cancelButton_->setVisible (false);
    }

    setVisible (true);
}

void MovaraAlertComponent::close()
{
    MovaraModalHandOver::close (*this, parentIsModal_);
}

void MovaraAlertComponent::okButtonClicked()
{
    close();
}

void MovaraAlertComponent::cancelButtonClicked()
{
    close();
}

void MovaraAlertComponent::setParentIsModal (bool flag)
{
    parentIsModal_ = flag;
}

void MovaraAlertComponent::paint (juce::Graphics& g)
{
    g.drawImageAt (backgroundImage_, 0, 0);

    // The icon pictures are full-panel overlays; centring them on the panel and moving them
    // 12 pixels down puts the icon above the message. roundToInt takes a half to the even
    // neighbour (162.5 gives 162), which is where the icon is meant to land.
    const int x = juce::roundToInt ((float) getWidth() / 2.0f) - iconImage_.getWidth() / 2;
    g.drawImageAt (iconImage_, x, 12);
}

juce::Image MovaraAlertComponent::getIconImage (int kind) const
{
    return MovaraDialogPictures::alertIcon (kind);
}

juce::Image MovaraAlertComponent::getButtonImage (int kind) const
{
    return MovaraDialogPictures::buttonFace (kind);
}
