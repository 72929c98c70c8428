/*
 * Turns parameter values into preset XML text and reads them back. A parameter's maxValue decides
 * the form: 0 is a switch written "true" or "false", a positive value is a range, and a negative
 * one yields no readable value. Choices are written as a rounded index and read back divided by
 * slightly more than maxValue; other numbers go through numberText and readDecimal.
 */
#include "engine/patch/PatchXml.h"
#include "engine/patch/PatchXmlNumberText.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace PatchXml
{
namespace
{
constexpr float choiceDivisorOffset = 0.000001f;
constexpr float comparisonTolerance = 0.00001f;

// Only an exact "true" after trimming gives 1; "TRUE" or "1" gives 0, since the comparison is
// case-sensitive.
float switchValue (const juce::String& text)
{
    return trimXmlWhitespace (text) == "true" ? 1.0f : 0.0f;
}

// A number beyond single precision would become infinite when converted.
std::optional<float> readSingle (const juce::String& text)
{
    const auto number = readDecimal (text);

    if (! number || std::abs (*number) > (double) FLT_MAX)
        return std::nullopt;

    return (float) *number;
}

// A switch text as 0 or 1, a number divided into 0..1, nothing for a value of no range.
std::optional<float> readNormalised (const juce::String& text, int maxValue, float divisor)
{
    if (maxValue == 0)
        return switchValue (text);

    if (maxValue < 0)
        return std::nullopt;

    const auto number = readSingle (text);
    if (! number)
        return std::nullopt;

    // Numbers outside the range are clamped, so "7" with divisor 4 gives 1.
    return juce::jlimit (0.0f, 1.0f, *number / divisor);
}
}

bool hasTag (const juce::XmlElement& element, juce::StringRef tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::String attributeAt (const juce::XmlElement& element, int position)
{
    return element.getAttributeValue (position);
}

int readInteger (const juce::String& text)
{
    auto p = skipXmlWhitespace (text.getCharPointer());

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // Accumulate as a negative number, whose range includes INT_MIN, and stop growing once
    // past the limit so that any run of digits is safe.
    constexpr long long lowest = (long long) std::numeric_limits<int>::min();
    long long value = 0;
    // For "2147483648" the value reaches −2147483648 and the positive result clamps to 2147483647;
    // digits past the limit hold at lowest − 1, whose product by 10 still fits a long long. Text
    // with no digits gives 0.
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = std::max (lowest - 1, value * 10 - (long long) (c - '0'));

    if (negative)
        return (int) std::max (lowest, value);

    return (int) std::min ((long long) std::numeric_limits<int>::max(), -value);
}

std::optional<double> readDecimal (const juce::String& text)
{
    const auto number = numberFromText (text);

    if (! std::isfinite (number))
        return std::nullopt;

    return number;
}

juce::String valueText (float v, int maxValue, bool isChoice)
{
    if (maxValue == 0)
        return v > 0.0f ? "true" : "false";

    if (isChoice)
    {
        // Round half to even; limited so that a value no parameter can hold still converts.
        const auto index = std::nearbyint ((float) maxValue * v);
        // A NaN or infinite v makes the index non-finite and writes "0".
        if (! std::isfinite (index))
            return "0";
        return juce::String ((long long) juce::jlimit (-1.0e15f, 1.0e15f, index));
    }

    return numberText (v);
}

juce::String valueType (int maxValue)
{
    return maxValue == 0 ? "boolean" : "number";
}

std::optional<float> readLoadedValue (const juce::String& text, int maxValue, bool isChoice)
{
    // With maxValue 4, text "2" reads as 2 / 4.000001 ≈ 0.4999999, which valueText turns back into
    // 4 × 0.4999999 rounded to 2.
    const auto divisor = isChoice ? (float) maxValue + choiceDivisorOffset : (float) maxValue;
    return readNormalised (text, maxValue, divisor);
}

std::optional<float> readComparedValue (const juce::String& text, int maxValue)
{
    // Unlike readLoadedValue, choices divide by maxValue exactly, so "2" of 4 compares as 0.5.
    return readNormalised (text, maxValue, (float) maxValue);
}

bool differs (float stored, float fromFile, int maxValue)
{
    // A stored switch is compared as the 0 or 1 valueText would write: 0.3 against a file's 1
    // counts as equal.
    if (maxValue == 0)
        stored = stored > 0.0f ? 1.0f : 0.0f;

    return std::abs (stored - fromFile) >= comparisonTolerance;
}

std::unique_ptr<juce::XmlElement> createHead (juce::XmlElement*& properties)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", formatVersion);

    root->createNewChildElement (deviceNameTag)->addTextElement (deviceName);

    // properties points into root, which owns it, so it stays valid only while root lives.
    properties = root->createNewChildElement (propertiesTag);
    properties->setAttribute ("deviceProductID", productId);
    properties->setAttribute ("deviceVersion", deviceVersion);
    properties->setAttribute ("presetVersion", presetVersion);

    return root;
}

void appendValue (juce::XmlElement& parent, const juce::String& parameterName,
                  float v, int maxValue, bool isChoice)
{
    auto* value = parent.createNewChildElement (valueTag);
    value->setAttribute ("property", parameterName);
    value->setAttribute ("type", valueType (maxValue));
    value->addTextElement (valueText (v, maxValue, isChoice));
}
}
