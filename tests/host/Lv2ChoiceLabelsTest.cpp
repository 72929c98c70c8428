#include "HostedPluginFixture.h"

// The voicing as a JUCE-based LV2 host shows it: by the names of its scale points, which JUCE's
// host uses only for a parameter that the bundle marks as an enumeration.
namespace
{
class Lv2ChoiceLabels : public HostedPluginFixture
{
protected:
    static juce::AudioProcessorParameter* voicingOf (juce::AudioPluginInstance& instance)
    {
        for (auto* parameter : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (hosted->getParameterID().fromLastOccurrenceOf (":", false, false) == "Ptx8_000010")
                    return parameter;

        return nullptr;
    }
};
} // namespace

TEST_F (Lv2ChoiceLabels, VoicingsAreShownAndEnteredByName)
{
    auto lv2 = loadLv2Instance();
    ASSERT_NE (lv2, nullptr);
    auto* voicing = voicingOf (*lv2);
    ASSERT_NE (voicing, nullptr) << "the LV2 host has no parameter Ptx8_000010";

    EXPECT_EQ (voicing->getAllValueStrings().joinIntoString (", "), juce::String ("Guitar, Bass, Wide"));
    EXPECT_EQ (voicing->getNumSteps(), 3);

    struct Voicing
    {
        float value;
        const char* name;
    };
    for (const auto& [value, name] : { Voicing { 0.0f, "Guitar" }, Voicing { 0.5f, "Bass" }, Voicing { 1.0f, "Wide" } })
    {
        EXPECT_EQ (voicing->getText (value, 100), juce::String (name)) << "at " << value;
        EXPECT_FLOAT_EQ (voicing->getValueForText (name), value) << name;
    }

    // What a host shows for the current value, from the start and after the host moves it.
    EXPECT_EQ (voicing->getCurrentValueAsText(), juce::String ("Guitar"));
    voicing->setValueNotifyingHost (voicing->getValueForText ("Wide"));
    EXPECT_EQ (voicing->getCurrentValueAsText(), juce::String ("Wide"));
}
