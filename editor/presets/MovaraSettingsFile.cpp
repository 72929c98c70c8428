#include "editor/presets/MovaraSettingsFile.h"
#include "editor/presets/PresetFileAccess.h"
#include "engine/patch/PatchXmlDocument.h"

namespace MovaraSettingsFile
{
namespace
{
const juce::String rootTag ("movaraPluginProperty");
const juce::String presetPropertiesTag ("PresetProperties");
const juce::Identifier v100Attribute ("v100Copied");
const juce::Identifier v110Attribute ("v110Copied");

// XmlElement::hasTagName asserts on a match that differs only in case, and a hand-edited
// file may well spell the tag in another case: compare the names ourselves.
const juce::XmlElement* findPresetProperties (const juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (presetPropertiesTag))
            return child;

    return nullptr;
}
}

void read (const juce::File& settingsFile, bool& v100Copied, bool& v110Copied)
{
    if (! PresetFileAccess::isRegularFile (settingsFile) || settingsFile.getSize() > maximumSize)
        return;

    // Parsed through the same guard as presets: a damaged file must not hang or crash the host.
    juce::MemoryBlock data;
    if (! settingsFile.loadFileAsData (data))
        return;

    const auto root = PatchXmlDocument::parseFileData (data.getData(), data.getSize());

    if (root == nullptr)
        return;

    if (auto* properties = findPresetProperties (*root))
    {
        v100Copied = properties->getBoolAttribute (v100Attribute, false);
        v110Copied = properties->getBoolAttribute (v110Attribute, false);
    }
}

std::unique_ptr<juce::XmlElement> createXml (bool v100Copied, bool v110Copied)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    auto* properties = root->createNewChildElement (presetPropertiesTag);
    properties->setAttribute (v100Attribute, v100Copied ? "true" : "false");
    properties->setAttribute (v110Attribute, v110Copied ? "true" : "false");
    return root;
}

void write (const juce::File& settingsFile, bool v100Copied, bool v110Copied)
{
    settingsFile.create();
    createXml (v100Copied, v110Copied)->writeTo (settingsFile);
}
}
