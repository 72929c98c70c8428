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

    // The characters JUCE's parser reads as part of a name.
    bool isNameCharacter (juce::juce_wchar c)
    {
        if (c < 128)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || c == '_' || c == '-' || c == ':' || c == '.';

        return c >= 160 && juce::CharacterFunctions::isLetterOrDigit (c);
    }

    // Reads the name at p as the parser would; false when JUCE's elements would refuse it.
    bool readName (Pointer& p)
    {
        const auto start = p;
        while (isNameCharacter (*p))
            ++p;

        return juce::XmlElement::isValidXmlName (juce::String (start, p));
    }

    struct Verdict
    {
        bool tooDeep = false;
        bool badName = false;
    };

    // Moves p past the end of the tag it is inside, checking the attribute names on the way;
    // returns whether the tag closed itself.
    bool skipTag (Pointer& p, Verdict& verdict)
    {
        juce::juce_wchar quote = 0;

        while (! p.isEmpty())
        {
            const auto c = *p;

            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
            {
                quote = c;
            }
            else if (c == '/' && p[1] == '>')
            {
                p += 2;
                return true;
            }
            else if (c == '>')
            {
                ++p;
                return false;
            }
            else if (isNameCharacter (c))
            {
                if (! readName (p))
                    verdict.badName = true;
                continue;
            }

            ++p;
        }

        return false;
    }

    // Walks the tags as JUCE's parser does, stopping at the first reason to refuse the text.
    Verdict scan (const juce::String& text, int depthLimit)
    {
        Verdict verdict;
        auto p = text.getCharPointer();
        int depth = 0;

        while (! p.isEmpty() && ! verdict.tooDeep && ! verdict.badName)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (startsWith (p, "<!--"))
            {
                if (! skipPast (p, "-->"))
                    break;
            }
            else if (startsWith (p, "<![CDATA["))
            {
                if (! skipPast (p, "]]>"))
                    break;
            }
            else if (startsWith (p, "<?"))
            {
                if (! skipPast (p, "?>"))
                    break;
            }
            else if (startsWith (p, "</"))
            {
                depth = juce::jmax (0, depth - 1);
                if (! skipPast (p, ">"))
                    break;
            }
            else
            {
                if (++depth > depthLimit)
                    verdict.tooDeep = true;

                p = (p + 1).findEndOfWhitespace();
                if (! readName (p))
                    verdict.badName = true;
                else if (skipTag (p, verdict))
                    --depth;
            }
        }

        return verdict;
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

bool nestsDeeperThan (const juce::String& text, int limit)
{
    return scan (text, limit).tooDeep;
}

bool hasOnlyValidNames (const juce::String& text)
{
    return ! scan (text, std::numeric_limits<int>::max()).badName;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // Past the declaration, a processing instruction followed by text sends JUCE's parser into
    // an endless loop; a patch has none.
    auto body = text;
    if (! skipDeclaration (body) || body.contains ("<!DOCTYPE") || body.contains ("<?"))
        return {};

    const auto verdict = scan (body, maxNestingDepth);
    if (verdict.tooDeep || verdict.badName)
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
