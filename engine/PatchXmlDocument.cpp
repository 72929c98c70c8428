#include "engine/PatchXmlDocument.h"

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

    // The bytes as text when they are UTF-8; a terminated copy keeps the decoding inside them.
    bool decodeUtf8 (const void* data, size_t size, juce::String& text)
    {
        juce::MemoryBlock terminated (size + 1, true);
        if (size > 0)
            terminated.copyFrom (data, 0, size);

        const auto* utf8 = static_cast<const char*> (terminated.getData());
        if (size > (size_t) std::numeric_limits<int>::max() || ! juce::CharPointer_UTF8::isValidString (utf8, (int) size))
            return false;

        text = juce::String (juce::CharPointer_UTF8 (utf8));
        return true;
    }

    // JUCE's parser only skips the declaration (and, in debug builds, asserts on an encoding
    // other than UTF): the text is always decoded already, so the declaration is skipped here.
    // False when the declaration does not end, which JUCE reports as a malformed header.
    bool skipDeclaration (juce::String& text)
    {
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
