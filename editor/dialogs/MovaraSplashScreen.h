#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

// The about box: the about picture with the version in white over it. Modal while shown; a
// press anywhere on it (but on its two labels) closes it.
class MovaraSplashScreen : public juce::Component
{
public:
    explicit MovaraSplashScreen (const juce::String& componentName);
    ~MovaraSplashScreen() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

    virtual void show();
    virtual void hide();

    void setVersionText (const juce::String& text);

private:
    juce::Image backgroundImage_;
    std::unique_ptr<juce::Label> versionLabel_;
    std::unique_ptr<juce::Label> penggunaLabel_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraSplashScreen)
};
