#pragma once

#include "engine/ModelChangeHandOver.h"
#include "engine/ParameterDescriptor.h"
#include "engine/ParameterIndices.h"
#include "engine/ProgramSlot.h"
#include "engine/dsp/BossGE7.h"
#include "engine/dsp/BossGE7B.h"
#include "engine/dsp/BossGEB7.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The plug-in instance: ten parameters, twelve programs with A/B settings, three modelled
// equalisers of which one sounds (crossfaded when the type changes), and a ramped on/off mix.
//
// Which thread owns what, and the bulk-change rule: README, "Architecture".
class PondrelTX5148AudioProcessor : public juce::AudioProcessor,
                                    public juce::AudioProcessorParameter::Listener,
                                    public juce::Timer
{
public:
    static constexpr int numPrograms = 12;
    static constexpr int numParameters = ProgramSlot::numValues;
    static constexpr int numModels = 3;
    static constexpr int typeSwitchDelayMs = 50;

    PondrelTX5148AudioProcessor();
    ~PondrelTX5148AudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    void timerCallback() override;

    //==============================================================================
    // Parameters and programs.
    void initialisePrograms();
    float getDefaultNormalisedValue (int index) const;
    // The descriptor's name; empty outside the ten parameters. The patch XML matches by it.
    const juce::String getParameterName (int index) override;
    using juce::AudioProcessor::getParameterName;
    void handleParameterChange (int index, float value);
    void applyLiveParameterChange (int index);
    // Stores a value that a parameter took into the program and setting selected now, unless
    // the value is being applied from a stored program (see applySelection).
    void storeParameterValue (int index, float value);
    // Restarts the 50 ms countdown to the model switch (any thread).
    void startTypeTimer();

    // Per-setting operations of the current program, for the editor.
    void setCurrentPresetPath (const juce::String& path);
    juce::String getCurrentPresetPath() const;
    juce::String getPresetPath (int setting) const;
    void copyChannelValues (int fromSetting, int toSetting);
    float getStoredValue (int index) const;
    void setParameterNotifyingHost (int index, float value);
    // The editor's A/B switch: makes setting 0 (A) or 1 (B) the current program's active one
    // and applies its values, as one bulk change.
    void selectSetting (int setting);

    // Patch XML. Load status: 0 not a preset of this kind, 1 loaded, 2 another product's
    // preset, 4 loaded but made by a newer version, 5 host state.
    std::unique_ptr<juce::XmlElement> createStateXml (bool presetOnly);
    std::unique_ptr<juce::XmlElement> createCurrentProgramXml();
    int loadStateFromXml (const juce::XmlElement* xml, bool presetFile);
    bool loadCurrentProgramFromXml (const juce::XmlElement& xml);
    bool isPresetDifferent (const juce::XmlElement* xml);

    // Audio path: bring ramp, crossfade and all three models in line with the parameters at
    // once. Only while no block can run (before preparation or behind suspendProcessing).
    void syncDsp();
    void syncDspIfPrepared();

    // Any thread, through ScopedBulkChange: the first to begin suspends processing and turns
    // the live updates off; the last to end brings the models in line and resumes.
    void beginBulkChange();
    void endBulkChange();
    // Inside a bulk change: makes program, and setting when it is 0 or 1 (else the program's
    // own), the selection, whose stored values the last bulk change to end applies.
    void selectProgram (int program, int setting);

    //==============================================================================
    // Members, used directly by the editor and the tests.
    std::unique_ptr<juce::XmlElement> lastLoadedState;

    int32_t blockSize = 512;
    int32_t allocatedBlockSize = 0;

    std::atomic<int32_t> currentProgram { 0 };
    ProgramSlot programs[numPrograms];

    juce::OwnedArray<ParameterDescriptor> descriptors;

    juce::AudioParameterBool* onBypassParameter = nullptr;
    juce::AudioParameterChoice* equalizerTypeParameter = nullptr;
    juce::AudioParameterFloat* freqLevel1Parameter = nullptr;
    juce::AudioParameterFloat* freqLevel2Parameter = nullptr;
    juce::AudioParameterFloat* freqLevel3Parameter = nullptr;
    juce::AudioParameterFloat* freqLevel4Parameter = nullptr;
    juce::AudioParameterFloat* freqLevel5Parameter = nullptr;
    juce::AudioParameterFloat* freqLevel6Parameter = nullptr;
    juce::AudioParameterFloat* freqLevel7Parameter = nullptr;
    juce::AudioParameterFloat* levelParameter = nullptr;

    std::atomic<bool> prepared { false };
    std::atomic<bool> liveUpdates { false };

    BossGE7 guitarModel;
    BossGE7B bassModel;
    BossGEB7 wideModel;

    // Audio path. Written by the audio thread, and by prepareToPlay and syncDsp only while no
    // block runs; the fields that other threads look at are atomic.
    int32_t rampLength = 2048;
    float invRampLength = 1.0f / 2048.0f;
    std::unique_ptr<float[]> dryLeft;
    std::unique_ptr<float[]> dryRight;
    bool effectOn = true;
    int32_t rampCounter = 0;
    float rampStep = 0.0f;
    float wetGain = 1.0f;
    float wetTarget = 1.0f;
    std::unique_ptr<float[]> switchLeft;
    std::unique_ptr<float[]> switchRight;
    std::atomic<int32_t> currentModel { 0 };
    std::atomic<int32_t> targetModel { 0 };
    std::atomic<bool> crossfadeActive { false };
    float crossfade = 1.0f;
    float crossfadeStep = 0.0f;
    // Per model, the band and level values (ModelChangeHandOver::valueBit) that it holds but
    // has not recalculated: only the target model recalculates, and a model that becomes the
    // target again without being reset (a crossfade turned round, a switch back before any
    // block) catches up on them.
    uint32_t unrecalculatedValues[numModels] {};

    // Bulk changes under way on every thread together, and whether one of them is bringing the
    // models in line after the count reached zero (or preparation has them). Only under the
    // callback lock.
    int bulkChangesUnderWay = 0;
    bool bulkSyncRunning = false;
    // A bulk change began and ended while that sync ran: the sync hands the models over to the
    // next block (syncAtNextBlock) instead of running again.
    bool bulkSyncOutdated = false;
    // A program or setting was selected and its stored values wait to be applied by the last
    // bulk change to end, or by the next block (see endBulkChange). Written under the callback
    // lock.
    std::atomic<bool> selectionToApply { false };
    // Counts selections, so that a value's store can tell the selection it read is whole.
    std::atomic<uint32_t> selectionChanges { 0 };
    // The thread applying the selection's stored values: its values are not stored again.
    std::atomic<juce::Thread::ThreadID> applyingThread { nullptr };
    // Before the first preparation: taken by the preparation for all its work on the models,
    // and by the parameter listener for handing them a value.
    std::atomic<bool> modelsBeingPrepared { false };
    // The next block brings the models in line before it plays (see endBulkChange).
    std::atomic<bool> syncAtNextBlock { false };

    // For tests only: called on the applying thread after a stored value has been taken and
    // before it is applied to parameter index. Never set in the plug-in.
    void (*pauseBeforeApplying) (void* context, int index) = nullptr;
    void* pauseBeforeApplyingContext = nullptr;

    std::atomic<bool> presetChanged { false };
    std::atomic<bool> valuesChanged { false };
    std::atomic<bool> channelChanged { false };

    // juce::Time::getMillisecondCounter at the last type change, so that the timer, which JUCE
    // may fire early or not restart, switches no sooner than typeSwitchDelayMs after it.
    std::atomic<uint32_t> lastTypeChangeMs { 0 };
    // Band and level changes and the type timer's switch, waiting for the audio thread.
    ModelChangeHandOver modelChanges;
    static_assert (numParameters <= ModelChangeHandOver::maxParameters, "every parameter needs its bits");
    static_assert (numParameters == ParameterIndex::count, "the programs keep every parameter");

    // Model by index 0 Guitar, 1 Bass, 2 Wide; null for any other index.
    FxBase* getModel (int index);
    juce::AudioProcessorParameter* getParameterAt (int index) const;

private:
    // Patch XML helpers.
    void writeValueElement (juce::XmlElement& parent, int program, int setting, int parameterIndex,
                            int maxValue, bool isChoice);
    void writeChannelValues (juce::XmlElement& parent, int program, int setting);
    void readProgramValues (const juce::XmlElement* firstElement, int program, int setting);
    void applyPresetValues (const juce::XmlElement* firstElement);
    // False when the element names no parameter.
    bool findStoredValue (const juce::XmlElement& element, int& maxValue, float& storedValue);

    // Program helpers: applies the selected program's active setting to the parameters.
    void applySelection();
    // Preparation: waits until no thread brings the models in line (it runs inside a bulk
    // change, so none starts meanwhile).
    void waitForModels();

    // Audio path helpers.
    void applyModelChanges();
    // Hands the changes to the models: values from valuesOrNull, or the parameters' own when null.
    void applyChanges (uint32_t changes, const float* valuesOrNull);
    // Recalculates in the target model every value it holds but has not recalculated.
    void recalculateTarget();
    void makeSwitch (int32_t requested);

    // Which models a block runs, read once at its start, as one pass over the whole block would.
    struct BlockModels
    {
        int32_t current;
        int32_t target;
        bool fading;
    };
    void processSection (float* left, float* right, bool stereoIn, bool monoToStereo, int numSamples,
                         const BlockModels& models);
    void runCrossfade (float* left, float* right, bool stereoIn, int numSamples, int32_t target);
    void runOnOffRamp (float* left, float* right, bool stereoIn, int numSamples);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PondrelTX5148AudioProcessor)
};
