// The saved state: the host state and presets as patch XML, written and read back.
#include "engine/PondrelTX5148AudioProcessor.h"
#include "engine/ScopedBulkChange.h"
#include "engine/patch/PatchXml.h"
#include "engine/patch/PatchXmlDocument.h"
#include "engine/patch/PatchXmlProgramAccess.h"

using namespace ProgramAccess;

namespace
{
// Returns the first child tagged as Properties and ignores any later ones, or nullptr when there
// is none; a preset file is loaded only from that first element.
const juce::XmlElement* firstPropertiesOf (const juce::XmlElement& root)
{
    const juce::XmlElement* found = nullptr;
    PatchXml::forEachChildElement (root, [&] (const juce::XmlElement& child, int) {
        if (found == nullptr && PatchXml::hasTag (child, PatchXml::propertiesTag))
            found = &child;
    });
    return found;
}

template <typename Function>
void forEachProperties (const juce::XmlElement& root, Function&& f)
{
    // Unlike firstPropertiesOf, visits every Properties child in document order, so when host
    // state holds several, a later one overwrites the programs and paths an earlier one wrote.
    PatchXml::forEachChildElement (root, [&] (const juce::XmlElement& child, int) {
        if (PatchXml::hasTag (child, PatchXml::propertiesTag))
            f (child);
    });
}

// The parameter a Value element names (its first attribute, matched exactly), or -1.
int parameterNamedBy (const PondrelTX5148AudioProcessor& p, const juce::XmlElement& element)
{
    const auto name = PatchXml::attributeAt (element, PatchXml::parameterNamePosition);

    // Only the first numStoredValues descriptors are searched, and the first exact name match
    // wins.
    for (int i = 0; i < numStoredValues (p); ++i)
        if (name == p.descriptors[i]->name)
            return i;

    return -1;
}

// Every element from first on (skipping the text between them) that names a parameter and
// holds a value that loads: f receives the parameter's index and the normalised value.
template <typename Function>
void forEachLoadedValue (const PondrelTX5148AudioProcessor& p, const juce::XmlElement* first, Function&& f)
{
    // Walks siblings through getNextElement, so a null first visits nothing. An element whose text
    // does not load is skipped, and the value stored for that parameter stays as it was.
    for (auto* e = first; e != nullptr; e = e->getNextElement())
    {
        if (e->isTextElement())
            continue;

        const auto index = parameterNamedBy (p, *e);
        if (index < 0)
            continue;

        const auto& d = *p.descriptors[index];
        // The descriptor's maxValue and isChoice decide how the text is read; the callback
        // receives the result only when a value comes back.
        if (const auto value = PatchXml::readLoadedValue (e->getAllSubText(), d.maxValue, d.isChoice))
            f (index, *value);
    }
}

// One Channel element per setting of a program, each with its preset path; writeValues
// fills in the setting's values.
template <typename Function>
void appendChannels (juce::XmlElement& parent, const ProgramSlot& slot, Function&& writeValues)
{
    // Writes setting 0 and then setting 1, and the readers take each channel's setting from its
    // place among the children.
    for (int s = 0; s < ProgramSlot::numSettings; ++s)
    {
        auto* channel = parent.createNewChildElement (PatchXml::channelTag);
        channel->setAttribute ("channel", s);
        channel->setAttribute ("presetPath", slot.presetPath[s]);
        writeValues (*channel, s);
    }
}

// An active setting read from XML; anything but B selects A, as a missing one does.
int settingFromXml (int setting)
{
    // For example 1 stays 1, while 2 or -1 become 0.
    return isSetting (setting) ? setting : 0;
}
}

//==============================================================================
void PondrelTX5148AudioProcessor::writeValueElement (juce::XmlElement& parent, int program, int setting,
                                                     int parameterIndex, int maxValue, bool isChoice)
{
    // Reads the atomic once, so a value the parameter listener stores at the same moment lands
    // either wholly in this element or not at all.
    PatchXml::appendValue (parent, descriptors[parameterIndex]->name,
                           programs[program].values[setting][parameterIndex].load(), maxValue, isChoice);
}

void PondrelTX5148AudioProcessor::writeChannelValues (juce::XmlElement& parent, int program, int setting)
{
    for (int i = 0; i < numStoredValues (*this); ++i)
        writeValueElement (parent, program, setting, i, descriptors[i]->maxValue, descriptors[i]->isChoice);
}

// createHead hands back the Properties element through its argument. With presetOnly, only the
// current program's active setting is written, straight into Properties without Channel elements
// or paths; otherwise every program gets a Preset element holding its active setting and both
// channels.
std::unique_ptr<juce::XmlElement> PondrelTX5148AudioProcessor::createStateXml (bool presetOnly)
{
    juce::XmlElement* properties = nullptr;
    auto root = PatchXml::createHead (properties);
    const auto current = currentProgramIndex (*this);

    if (presetOnly)
    {
        writeChannelValues (*properties, current, activeSetting (programs[current]));
        return root;
    }

    properties->setAttribute ("activePreset", current);

    for (int p = 0; p < numPrograms; ++p)
    {
        auto* preset = properties->createNewChildElement (PatchXml::presetTag);
        preset->setAttribute ("preset", p);
        preset->setAttribute ("activeChannel", activeSetting (programs[p]));

        appendChannels (*preset, programs[p], [&] (juce::XmlElement& channel, int s) { writeChannelValues (channel, p, s); });
    }

    return root;
}

// Gives the current program the same shape one Preset element has in the full state, but directly
// under Properties; loadCurrentProgramFromXml reads it back.
std::unique_ptr<juce::XmlElement> PondrelTX5148AudioProcessor::createCurrentProgramXml()
{
    juce::XmlElement* properties = nullptr;
    auto root = PatchXml::createHead (properties);
    const auto current = currentProgramIndex (*this);

    properties->setAttribute ("activeChannel", activeSetting (programs[current]));

    appendChannels (*properties, programs[current], [&] (juce::XmlElement& channel, int s) { writeChannelValues (channel, current, s); });

    return root;
}

//==============================================================================
bool PondrelTX5148AudioProcessor::findStoredValue (const juce::XmlElement& element, int& maxValue,
                                                   float& storedValue)
{
    // Elements that name no parameter return false and are not compared. The stored value comes
    // from the current program's active setting through getStoredValue.
    const auto index = parameterNamedBy (*this, element);
    if (index < 0)
        return false;

    maxValue = descriptors[index]->maxValue;
    storedValue = getStoredValue (index);
    return true;
}

// Writes the program's stored atomics only; the parameters take these values when the selection is
// next applied.
void PondrelTX5148AudioProcessor::readProgramValues (const juce::XmlElement* firstElement, int program, int setting)
{
    if (! isProgram (program) || ! isSetting (setting))
        return;

    forEachLoadedValue (*this, firstElement, [&] (int index, float value) {
        programs[program].values[setting][index] = value;
    });
}

// Unlike readProgramValues, sets the live parameters and notifies the host, leaving the stored
// values to whatever the parameters' changes bring about.
void PondrelTX5148AudioProcessor::applyPresetValues (const juce::XmlElement* firstElement)
{
    forEachLoadedValue (*this, firstElement, [&] (int index, float value) {
        if (auto* parameter = getParameterAt (index))
            parameter->setValueNotifyingHost (value);
    });
}

//==============================================================================
int PondrelTX5148AudioProcessor::loadStateFromXml (const juce::XmlElement* xml, bool presetFile)
{
    if (xml == nullptr)
        return PatchXml::notAPatch;

    const bool isPatch = PatchXml::hasTag (*xml, PatchXml::rootTag);

    // Checks run in order: root tag, Properties element, product id. Any failure returns before a
    // single value is applied.
    if (presetFile)
    {
        if (! isPatch)
            return PatchXml::notAPatch;

        const auto* properties = firstPropertiesOf (*xml);
        if (properties == nullptr)
            return PatchXml::notAPatch;

        if (PatchXml::attributeAt (*properties, PatchXml::productIdPosition) != PatchXml::productId)
            return PatchXml::otherProduct;

        {
            // Processing stays suspended while the values land one by one, and the models are
            // brought in line once, when this scope ends.
            const ScopedBulkChange bulkChange (*this);
            applyPresetValues (properties->getFirstChildElement());
        }

        const auto version = PatchXml::readDecimal (PatchXml::attributeAt (*properties, PatchXml::presetVersionPosition));
        // A missing or unreadable version counts as 0 and loads; for example 1.5 reports
        // newerVersion, although the values have already been applied.
        return version.value_or (0.0) > 1.0 ? PatchXml::newerVersion : PatchXml::loaded;
    }

    // XML without the patch root tag returns at once, and no program is changed.
    if (! isPatch)
        return PatchXml::hostState;

    // One bulk change from the first program written to the program change that applies them,
    // so that no block in between plays programs half loaded.
    const ScopedBulkChange bulkChange (*this);
    // Stays at program 0, setting 0 unless some channel matches the selection below.
    int selectedProgram = 0, selectedSetting = 0;

    forEachProperties (*xml, [&] (const juce::XmlElement& properties) {
        const auto selection = PatchXml::readInteger (PatchXml::attributeAt (properties, PatchXml::selectionPosition));

        // Programs outside 0..numPrograms-1 are skipped. The index here is the one
        // forEachChildElement passes, not the preset attribute written with the element.
        PatchXml::forEachChildElement (properties, [&] (const juce::XmlElement& presetElement, int program) {
            if (! isProgram (program))
                return;

            const auto storedSetting = PatchXml::readInteger (PatchXml::attributeAt (presetElement, PatchXml::activeChannelPosition));
            // For the selected program this is overwritten after the loop by selectedSetting,
            // which comes to the same setting whenever a match was found.
            programs[program].activeChannel = settingFromXml (storedSetting);

            PatchXml::forEachChildElement (presetElement, [&] (const juce::XmlElement& channelElement, int setting) {
                if (! isSetting (setting))
                    return;

                programs[program].presetPath[setting] = PatchXml::attributeAt (channelElement, PatchXml::presetPathPosition);

                // Matches only when the stored active setting equals this channel's index. For
                // example, selection 3 with activeChannel 1 selects program 3, setting 1 once its
                // second channel is reached; an activeChannel of 5 matches nothing and leaves
                // program 0, setting 0.
                if (selection == program && storedSetting == setting)
                {
                    selectedProgram = program;
                    selectedSetting = setting;
                }

                readProgramValues (channelElement.getFirstChildElement(), program, setting);
            });
        });
    });

    programs[selectedProgram].activeChannel = selectedSetting;
    // Its own bulk change nests inside this one, so the selection is applied, and the models
    // synced, only when this function's bulk change ends after the return.
    setCurrentProgram (selectedProgram);
    return PatchXml::hostState;
}

bool PondrelTX5148AudioProcessor::loadCurrentProgramFromXml (const juce::XmlElement& xml)
{
    if (! PatchXml::hasTag (xml, PatchXml::rootTag))
        return false;

    const ScopedBulkChange bulkChange (*this);
    // The current program is taken once, so all channels read below land in that one program.
    const auto current = currentProgramIndex (*this);
    auto& slot = programs[current];
    // Counts children across every Properties element, so only the first two children overall are
    // read; any later ones only move the count on.
    int setting = 0;

    forEachProperties (xml, [&] (const juce::XmlElement& properties) {
        // The selection attribute is read as the active setting here; each later Properties
        // element replaces it.
        slot.activeChannel = settingFromXml (PatchXml::readInteger (PatchXml::attributeAt (properties, PatchXml::selectionPosition)));

        PatchXml::forEachChildElement (properties, [&] (const juce::XmlElement& channelElement, int) {
            if (isSetting (setting))
            {
                slot.presetPath[setting] = PatchXml::attributeAt (channelElement, PatchXml::presetPathPosition);
                readProgramValues (channelElement.getFirstChildElement(), current, setting);
            }
            ++setting;
        });
    });

    // Selects the same program again so its stored values reach the parameters; this happens when
    // the enclosing bulk change ends.
    setCurrentProgram (current);
    return true;
}

bool PondrelTX5148AudioProcessor::isPresetDifferent (const juce::XmlElement* xml)
{
    // A null or non-patch document reports no difference.
    if (xml == nullptr || ! PatchXml::hasTag (*xml, PatchXml::rootTag))
        return false;

    bool different = false;

    forEachProperties (*xml, [&] (const juce::XmlElement& properties) {
        PatchXml::forEachChildElement (properties, [&] (const juce::XmlElement& element, int) {
            int maxValue = 0;
            float stored = 0.0f;

            // Once one difference is found, the remaining elements are passed over. Parameters the
            // file does not name never count as different.
            if (different || ! findStoredValue (element, maxValue, stored))
                return;

            if (const auto fromFile = PatchXml::readComparedValue (element.getAllSubText(), maxValue))
                different = PatchXml::differs (stored, *fromFile, maxValue);
        });
    });

    return different;
}

//==============================================================================
void PondrelTX5148AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Saves every program with both settings, not just the current one.
    copyXmlToBinary (*createStateXml (false), destData);
}

void PondrelTX5148AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The parsed XML is kept as a member; a block that fails to parse leaves it null and nothing
    // is loaded.
    lastLoadedState = PatchXmlDocument::parseStateBlock (data, sizeInBytes);

    if (lastLoadedState != nullptr)
        loadStateFromXml (lastLoadedState.get(), false);
}

void PondrelTX5148AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (*createCurrentProgramXml(), destData);
}

void PondrelTX5148AudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    // Replaces the same kept document as setStateInformation, but loads only into the current
    // program.
    lastLoadedState = PatchXmlDocument::parseStateBlock (data, sizeInBytes);

    if (lastLoadedState != nullptr)
        loadCurrentProgramFromXml (*lastLoadedState);
}
