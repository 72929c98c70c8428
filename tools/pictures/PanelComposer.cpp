/*
 * Rebuilds the editor's look by copying the panel and drawing the chosen frame of every control
 * picture, looked up by name, over that control's layout bounds. The copy leaves the panel that
 * was passed in unchanged.
 */
#include "PanelComposer.h"
#include "DrawingKit.h"
#include "PanelLayout.h"

juce::Image composePanel (const juce::Image& panel, const PictureSet& pictures, const PanelState& state,
                          bool squeezeNextButton)
{
    auto result = kit::crop (panel, panel.getBounds());
    juce::Graphics g (result);

    auto place = [&] (const juce::String& name, int frame, juce::Rectangle<int> bounds) {
        g.drawImage (pictures.frame (name, frame), bounds.toFloat());
    };

    place ("fileButtonImage", state.fileFrame, layout::fileButton);
    place ("presetDecButtonImage", state.decFrame, layout::presetDecButton);
    place ("presetIncButtonImage", state.incFrame, squeezeNextButton ? layout::presetIncButton.withWidth (29) : layout::presetIncButton);
    place ("abButtonImage", state.abFrame, layout::abSwitch);
    // The copy button follows the A/B switch: frame 0, setting A, shows copy A to B, and any other
    // frame shows B to A.
    place (state.abFrame == 0 ? "abCopyAToBImage" : "abCopyBToAImage", state.copyFrame, layout::abCopyButton);
    place ("bypassFootswitchStrip", state.footswitchFrame, layout::footswitch);
    place ("typeSwitchStrip", state.typeFrame, layout::typeSwitch);

    for (int i = 0; i < 8; ++i)
        place (i < 7 ? "slider" + juce::String (i + 1) + "FaderStrip" : juce::String ("levelFaderStrip"),
               state.faderFrames[(size_t) i], layout::fader (i));
    return result;
}
