#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wall", "-Wextra", "-Wshadow", "-Wunused-parameter", "-Wnon-virtual-dtor")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

// The plug-in's programs and state as a VST3 host sees them, through JUCE's own VST3 hosting.
namespace
{
class HostState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, PONDREL_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1);

        juce::String error;
        plugin = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    juce::AudioProcessorParameter& param (const char* name)
    {
        for (auto* p : plugin->getParameters())
            if (p->getName (64) == name)
                return *p;

        ADD_FAILURE() << "no parameter " << name;
        return *plugin->getParameters()[0];
    }

    // JUCE's host hands parameter changes to the plug-in's edit controller from a 60 Hz timer:
    // let it run, as a host's message loop would.
    static void settle()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    }

    void set (const char* name, float value)
    {
        param (name).setValueNotifyingHost (value);
        settle();
    }

    void selectProgram (int index)
    {
        plugin->setCurrentProgram (index);
        settle();
    }

    float get (const char* name)
    {
        return param (name).getValue();
    }

    void processOneBlock()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
    }

    // The program names that the plug-in publishes right now through its VST3 unit information
    // (JUCE's host reads them only once, when it loads the plug-in).
    juce::StringArray publishedProgramNames()
    {
        juce::StringArray names;

        struct Visitor : juce::ExtensionsVisitor
        {
            Steinberg::Vst::IComponent* component = nullptr;
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        } visitor;
        plugin->getExtensions (visitor);
        if (visitor.component == nullptr)
            return names;

        Steinberg::Vst::IUnitInfo* unitInfo = nullptr;
        if (visitor.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &unitInfo) != Steinberg::kResultOk
            || unitInfo == nullptr)
            return names;

        Steinberg::Vst::ProgramListInfo list {};
        if (unitInfo->getProgramListCount() > 0 && unitInfo->getProgramListInfo (0, list) == Steinberg::kResultOk)
        {
            for (Steinberg::int32 i = 0; i < list.programCount; ++i)
            {
                Steinberg::Vst::String128 name {};
                unitInfo->getProgramName (list.id, i, name);
                names.add (juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) name)));
            }
        }

        unitInfo->release();
        return names;
    }

    // The plug-in's own XML inside a host state.
    static std::unique_ptr<juce::XmlElement> pluginXmlIn (const juce::MemoryBlock& hostState)
    {
        auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr;
        if (component == nullptr)
            return {};

        juce::MemoryBlock chunk;
        chunk.fromBase64Encoding (component->getAllSubText());
        return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    }

    std::unique_ptr<juce::XmlElement> pluginXml()
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        return pluginXmlIn (state);
    }

    // The stored text of a value: program, setting, parameter position.
    static juce::String storedText (const juce::XmlElement& patch, int program, int setting, int index)
    {
        const auto* properties = patch.getChildByName ("Properties");
        const auto* preset = properties != nullptr ? properties->getChildElement (program) : nullptr;
        const auto* channel = preset != nullptr ? preset->getChildElement (setting) : nullptr;
        const auto* value = channel != nullptr ? channel->getChildElement (index) : nullptr;
        return value != nullptr ? value->getAllSubText() : juce::String ("missing");
    }

    static juce::String selectedProgram (const juce::XmlElement& patch)
    {
        const auto* properties = patch.getChildByName ("Properties");
        return properties != nullptr ? properties->getStringAttribute ("activePreset") : juce::String ("missing");
    }

    // RMS of the last of a run of blocks of a 1 kHz sine at -20 dBFS.
    float sineResponse()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        float rms = 0.0f;

        for (int block = 0; block < 12; ++block)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto s = 0.1f * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * (float) (block * 512 + i) / 48000.0f);
                buffer.setSample (0, i, s);
                buffer.setSample (1, i, s);
            }
            plugin->processBlock (buffer, midi);
            rms = buffer.getRMSLevel (0, 0, 512);
        }

        return rms;
    }

    // Rewrites the plug-in's own XML inside a host state, keeping everything around it.
    juce::MemoryBlock withPluginXml (const juce::MemoryBlock& hostState,
                                     const std::function<void (juce::XmlElement&)>& change)
    {
        auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        EXPECT_NE (head, nullptr);
        auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr;
        EXPECT_NE (component, nullptr);
        if (component == nullptr)
            return hostState;

        juce::MemoryBlock chunk;
        EXPECT_TRUE (chunk.fromBase64Encoding (component->getAllSubText()));

        auto own = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        EXPECT_NE (own, nullptr);
        if (own == nullptr)
            return hostState;
        change (*own);

        // The plug-in's block is followed by JUCE's private data (the host bypass): keep it.
        const auto ownSize = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (chunk.getData(), 4)) + 9;
        juce::MemoryBlock rewritten;
        juce::AudioProcessor::copyXmlToBinary (*own, rewritten);
        rewritten.append (juce::addBytesToPointer (chunk.getData(), ownSize), chunk.getSize() - ownSize);

        component->deleteAllChildElements();
        component->addTextElement (rewritten.toBase64Encoding());

        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*head, result);
        return result;
    }

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_F (HostState, RestoringTheStateBringsBackParametersAndPrograms)
{
    set ("freqLevel3", 0.8f);
    set ("equalizerType", 1.0f);
    set ("onBypass", 0.0f);
    selectProgram (5);
    set ("freqLevel1", 0.2f);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    // Everything changes after the save...
    selectProgram (2);
    set ("level", 0.9f);
    selectProgram (0);
    set ("freqLevel3", 0.1f);
    selectProgram (9);

    // ...and comes back with the state.
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());

    // The host refreshes its parameters from the restored plug-in.
    EXPECT_EQ (plugin->getCurrentProgram(), 5);
    EXPECT_NEAR (get ("freqLevel1"), 0.2f, 0.00001f);
    EXPECT_NEAR (get ("freqLevel3"), 0.5f, 0.00001f);
    EXPECT_EQ (get ("onBypass"), 1.0f);

    // Every program is as it was saved: program 0 keeps its edits, program 2 loses its later one.
    const auto restored = pluginXml();
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (selectedProgram (*restored), juce::String ("5"));
    EXPECT_EQ (storedText (*restored, 0, 0, 4), juce::String ("0.80000"));
    EXPECT_EQ (storedText (*restored, 0, 0, 1), juce::String ("2"));
    EXPECT_EQ (storedText (*restored, 0, 0, 0), juce::String ("false"));
    EXPECT_EQ (storedText (*restored, 2, 0, 9), juce::String ("0.50000"));
    EXPECT_EQ (storedText (*restored, 5, 0, 2), juce::String ("0.20000"));

    // The state read back is the state that was saved.
    const auto savedXml = pluginXmlIn (saved);
    ASSERT_NE (savedXml, nullptr);
    EXPECT_TRUE (restored->isEquivalentTo (savedXml.get(), false));
}

// JUCE's host keeps its own copy of the parameter values and does not take in the changes that
// the plug-in reports while processing, so the program change is judged by what the plug-in
// stores and by what it sounds like.
TEST_F (HostState, ProgramChangesThroughTheHostsProgramListWhileProcessing)
{
    plugin->prepareToPlay (48000.0, 512);
    ASSERT_EQ (plugin->getNumPrograms(), 12);

    selectProgram (7);
    sineResponse();
    set ("level", 1.0f);
    const auto loud = sineResponse();

    selectProgram (11);
    const auto flat = sineResponse();
    EXPECT_EQ (plugin->getCurrentProgram(), 11);
    EXPECT_GT (loud, 3.0f * flat);

    selectProgram (7);
    EXPECT_NEAR (sineResponse(), loud, 0.01f * loud);

    const auto patch = pluginXml();
    ASSERT_NE (patch, nullptr);
    EXPECT_EQ (selectedProgram (*patch), juce::String ("7"));
    EXPECT_EQ (storedText (*patch, 7, 0, 9), juce::String ("1.00000"));
    EXPECT_EQ (storedText (*patch, 11, 0, 9), juce::String ("0.50000"));

    plugin->releaseResources();
}

TEST_F (HostState, TheHostSeesProgramsNamedAfterTheirPresetFiles)
{
    ASSERT_EQ (plugin->getNumPrograms(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (plugin->getProgramName (i), juce::String ("Init"));

    // A project saved on another system: "\" and "/" both separate folders.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    const auto edited = withPluginXml (state, [] (juce::XmlElement& patch) {
        auto* properties = patch.getChildByName ("Properties");
        ASSERT_NE (properties, nullptr);
        properties->getChildElement (0)->getChildElement (0)->setAttribute ("presetPath", "Keys\\Soft.mtxp");
        properties->getChildElement (1)->setAttribute ("activeChannel", 1);
        properties->getChildElement (1)->getChildElement (1)->setAttribute ("presetPath", "Bass/Live/Deep Room.mtxp");
        properties->getChildElement (2)->getChildElement (0)->setAttribute ("presetPath", "");
    });
    plugin->setStateInformation (edited.getData(), (int) edited.getSize());

    const auto names = publishedProgramNames();
    ASSERT_EQ (names.size(), 12);
    EXPECT_EQ (names[0], juce::String ("Soft"));
    EXPECT_EQ (names[1], juce::String ("Deep Room"));
    EXPECT_EQ (names[2], juce::String ("PondrelTX5148"));
    for (int i = 3; i < 12; ++i)
        EXPECT_EQ (names[i], juce::String ("Init"));
}

TEST_F (HostState, GarbageFromTheHostLeavesThePluginWorking)
{
    selectProgram (3);
    set ("level", 0.7f);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    const auto garbage = withPluginXml (state, [] (juce::XmlElement& patch) {
        auto* properties = patch.getChildByName ("Properties");
        ASSERT_NE (properties, nullptr);
        properties->setAttribute ("activePreset", "99999999999");
        properties->getChildElement (3)->setAttribute ("activeChannel", "-4");
        properties->getChildElement (3)->getChildElement (0)->getChildElement (9)->deleteAllTextElements();
        properties->getChildElement (3)->getChildElement (0)->getChildElement (9)->addTextElement ("nan");
    });
    plugin->setStateInformation (garbage.getData(), (int) garbage.getSize());

    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    auto patch = pluginXml();
    ASSERT_NE (patch, nullptr);
    EXPECT_EQ (selectedProgram (*patch), juce::String ("0"));
    EXPECT_EQ (storedText (*patch, 3, 0, 9), juce::String ("0.70000"));
    EXPECT_EQ (patch->getChildByName ("Properties")->getChildElement (3)->getStringAttribute ("activeChannel"), juce::String ("0"));

    // Random bytes in place of a host state change nothing.
    juce::Random random (42);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    plugin->setStateInformation (noise.getData(), (int) noise.getSize());
    patch = pluginXml();
    ASSERT_NE (patch, nullptr);
    EXPECT_EQ (selectedProgram (*patch), juce::String ("0"));
    EXPECT_EQ (storedText (*patch, 3, 0, 9), juce::String ("0.70000"));
}
