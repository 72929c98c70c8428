#include "engine/patch/PatchXmlDocument.h"

#include <cstring>
#include <limits>

namespace PatchXmlDocument
{
namespace
{
// The marker juce::AudioProcessor::copyXmlToBinary puts in front of the XML.
constexpr juce::uint32 stateBlockMagic = 0x21324356;
constexpr int stateBlockHeaderSize = 8;

using Pointer = juce::String::CharPointerType;

bool startsWith (Pointer p, const char* prefix)
{
    const auto length = (int) std::strlen (prefix);
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), length) == 0;
}

// Moves p past the next occurrence of terminator; false when there is none, in which case
// JUCE's parser stops with an error too.
bool skipPast (Pointer& p, const char* terminator)
{
    const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));
    if (index < 0)
        return false;

    p += index + (int) std::strlen (terminator);
    return true;
}

// Whether the bytes up to the first null are UTF-8 in its shortest form, as JUCE's strings
// need it: they size a copy by the characters decoded but copy the bytes, so an overlong
// sequence (which juce::CharPointer_UTF8::isValidString lets through) would overrun it.
bool isShortestFormUtf8 (const juce::uint8* bytes, size_t size)
{
    for (size_t i = 0; i < size && bytes[i] != 0;)
    {
        const auto lead = bytes[i];
        int extra = 0;
        juce::uint32 c = lead, lowest = 0;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if (lead >= 0xc2 && lead < 0xe0)
        {
            extra = 1;
            c = lead & 0x1fu;
            lowest = 0x80;
        }
        else if (lead >= 0xe0 && lead < 0xf0)
        {
            extra = 2;
            c = lead & 0x0fu;
            lowest = 0x800;
        }
        else if (lead >= 0xf0 && lead < 0xf5)
        {
            extra = 3;
            c = lead & 0x07u;
            lowest = 0x10000;
        }
        else
            return false;

        if (size - i <= (size_t) extra)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            if ((bytes[i + (size_t) k] & 0xc0) != 0x80)
                return false;
            c = (c << 6) | (bytes[i + (size_t) k] & 0x3fu);
        }

        if (c < lowest || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
            return false;

        i += (size_t) extra + 1;
    }

    return true;
}

// The bytes as text when they are UTF-8; a terminated copy keeps the decoding inside them.
bool decodeUtf8 (const void* data, size_t size, juce::String& text)
{
    juce::MemoryBlock terminated (size + 1, true);
    if (size > 0)
        terminated.copyFrom (data, 0, size);

    const auto* utf8 = static_cast<const char*> (terminated.getData());
    if (size > (size_t) std::numeric_limits<int>::max() || ! juce::CharPointer_UTF8::isValidString (utf8, (int) size)
        || ! isShortestFormUtf8 (static_cast<const juce::uint8*> (terminated.getData()), size))
        return false;

    text = juce::String (juce::CharPointer_UTF8 (utf8));
    return true;
}

// JUCE's parser only skips the declaration (and, in debug builds, asserts on an encoding
// other than UTF): the text is always decoded already, so the declaration is skipped here.
// False when the declaration does not end, which JUCE reports as a malformed header.
bool skipDeclaration (juce::String& text)
{
    // JUCE's own white space, as its parser skips it before a declaration.
    auto start = text.getCharPointer().findEndOfWhitespace();
    if (! startsWith (start, "<?xml"))
        return true;

    if (! skipPast (start, "?>"))
        return false;

    text = juce::String (start);
    return true;
}
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    auto body = text;
    if (! skipDeclaration (body) || check (body) != Refusal::none)
        return {};

    return juce::parseXML (body);
}

std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= stateBlockHeaderSize
        || juce::ByteOrder::littleEndianInt (data) != stateBlockMagic)
        return {};

    const auto stringLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (stringLength <= 0)
        return {};

    const auto length = (size_t) juce::jmin (sizeInBytes - stateBlockHeaderSize, stringLength);

    juce::String text;
    if (! decodeUtf8 (juce::addBytesToPointer (data, stateBlockHeaderSize), length, text))
        return {};

    return parse (text);
}

std::unique_ptr<juce::XmlElement> parseFileData (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes == 0)
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (sizeInBytes >= 2 && ((bytes[0] == 0xfe && bytes[1] == 0xff) || (bytes[0] == 0xff && bytes[1] == 0xfe)))
    {
        if (sizeInBytes > (size_t) std::numeric_limits<int>::max())
            return {};
        return parse (juce::String::createStringFromData (data, (int) sizeInBytes));
    }

    if (sizeInBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        sizeInBytes -= 3;
    }

    juce::String text;
    if (! decodeUtf8 (bytes, sizeInBytes, text))
        return {};

    return parse (text);
}
}
