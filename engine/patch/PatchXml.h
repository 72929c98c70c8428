#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The movaraPatch vocabulary shared by the host state, the current-program state and preset
// files, and the rules by which its numbers and switch texts are written and read.
//
// The readers take attributes by position rather than by name and compare tag names without
// regard to case, so that files written by earlier versions and edited by hand still load.
namespace PatchXml
{
inline constexpr const char* rootTag = "movaraPatch";
inline constexpr const char* deviceNameTag = "DeviceName";
inline constexpr const char* propertiesTag = "Properties";
inline constexpr const char* presetTag = "Preset";
inline constexpr const char* channelTag = "Channel";
inline constexpr const char* valueTag = "Value";

inline constexpr const char* formatVersion = "1.0";
inline constexpr const char* deviceName = "Pondrel TX5148";
inline constexpr const char* productId = "com.movara.PondrelTX5148";
inline constexpr const char* deviceVersion = "1.1.0";
inline constexpr const char* presetVersion = "1.0";

// Positions of the attributes that the readers use.
inline constexpr int productIdPosition = 0;     // Properties
inline constexpr int presetVersionPosition = 2; // Properties
inline constexpr int selectionPosition = 3;     // Properties: activePreset or activeChannel
inline constexpr int activeChannelPosition = 1; // Preset
inline constexpr int presetPathPosition = 1;    // Channel
inline constexpr int parameterNamePosition = 0; // Value

// What loading a patch element reports.
enum LoadStatus : int
{
    notAPatch = 0,    // no element, or a preset file without movaraPatch root or Properties
    loaded = 1,       // preset file applied
    otherProduct = 2, // preset file of another product; nothing applied
    newerVersion = 4, // preset file applied, but written by a newer version
    hostState = 5     // host state; returned whether or not anything was applied
};

// Tag comparison ignoring case. juce::XmlElement::hasTagName asserts on a case mismatch,
// which a hand-edited file must not trigger.
bool hasTag (const juce::XmlElement& element, juce::StringRef tag);

// The value of the attribute at a position; empty when the element has fewer attributes.
juce::String attributeAt (const juce::XmlElement& element, int position);

// Leading XML white space (space, tab, CR, LF), an optional sign and the digits up to the first other character;
// 0 without digits. Numbers beyond int saturate, so they can never wrap into range.
int readInteger (const juce::String& text);

// The decimal number at the start of the text, 0 when there is none. Infinity and NaN give
// nothing: such a value counts as absent.
std::optional<double> readDecimal (const juce::String& text);

// The text and the type attribute of a Value element for a normalised value v of a
// parameter with the given descriptor scale (maxValue 0 marks the switch). Numbers are
// written by numberText (PatchXmlNumberText.h).
juce::String valueText (float v, int maxValue, bool isChoice);
juce::String valueType (int maxValue);

// The normalised value a Value element's text loads as; nothing when the number is not
// finite in single precision. The choice index is divided by maxValue + 1e-6, as it always has been, so that
// existing states read back identically. Values are limited to 0..1: the parameters are
// normalised, and a switch outside that range would be reported to the host as it stands.
std::optional<float> readLoadedValue (const juce::String& text, int maxValue, bool isChoice);

// The value a Value element's text is compared as against a stored value (no 1e-6 here).
std::optional<float> readComparedValue (const juce::String& text, int maxValue);

// Whether a stored value and a preset file's value count as different.
bool differs (float stored, float fromFile, int maxValue);

// The root movaraPatch with DeviceName and a Properties element carrying its three common
// attributes; properties is set to that Properties element.
std::unique_ptr<juce::XmlElement> createHead (juce::XmlElement*& properties);

// Appends a Value element for one parameter.
void appendValue (juce::XmlElement& parent, const juce::String& parameterName,
                  float v, int maxValue, bool isChoice);

// Calls f for every child that is an element (text between elements is not a child here).
template <typename Function>
void forEachChildElement (const juce::XmlElement& parent, Function&& f)
{
    int position = 0;
    for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        if (! child->isTextElement())
            f (*child, position++);
}
}
