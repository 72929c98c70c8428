#include "engine/patch/PatchXmlDocument.h"

#include <array>
#include <cstring>

// A model of juce::XmlDocument's parser (JUCE 7.0.5) that follows the same steps over the text
// without building anything, to find the documents on which the real parser would hang, run
// out of stack, read past the end of its text, expand a DTD's entities or assert on a name.
// Everything else the real parser is left to read as it always does, errors included: its
// errors never change which way it walks through the text, so the model ignores them.
//
// The walk takes time linear in the length of the text however the text is made, and it
// refuses the texts on which the real parser would not: those where the parser searches the
// rest of the text again and again, or copies a growing attribute value for each of its pieces.
namespace PatchXmlDocument
{
namespace
{
using Pointer = juce::String::CharPointerType;

// What the parser searches the text for.
enum Needle
{
    instructionEnd,
    commentEnd,
    cdataEnd,
    tagEnd,
    entityEnd,
    numNeedles
};

constexpr const char* needleTexts[numNeedles] = { "?>", "-->", "]]>", ">", ";" };

// Once the text has run out inside a tag, the parser goes on reading attributes there, and it
// searches the rest of the text once more for the end of every comment or instruction that
// begins in them; in an entity's text it does so for every later entity name. A few such
// searches keep the verdict the parser gives; beyond these the text is refused, so that the
// parser never reads it more than this many times over.
constexpr int maxSearchesAfterTheEnd = 16;

// The parser builds an attribute value by appending each reference and each run of text
// between them to a string that grows by exactly what is appended, copying and measuring the
// whole value every time: its time is the number of pieces times the value's length. Values
// with more references than this are refused (a preset's values have none or a few).
constexpr int maxReferencesInValue = 1024;

// The parser reads entity texts as elements. Such a text is a copy of the characters between
// the '&' and the next ';', so the model walks the same characters and treats the ';' as the
// copy's terminating null.
class ParserModel
{
public:
    ParserModel (Pointer text, int limitOfDepth) : input (text), depthLimit (limitOfDepth) {}

    Refusal run()
    {
        if (at (input) == 0)
            return Refusal::none;

        // parseHeader: a declaration that never ends stops the parser there.
        skipNextWhiteSpace();
        if (startsWith (input, "<?xml"))
        {
            const auto headerEnd = find (input, instructionEnd);
            if (at (headerEnd) == 0)
                return Refusal::none;

            input = headerEnd + 2;
            skipNextWhiteSpace();
        }

        // parseDTD: its entities expand without limit.
        if (startsWith (input, "<!DOCTYPE"))
            return Refusal::documentType;

        readNextElement (0);
        return refusal;
    }

private:
    // The last search for each needle: no occurrence begins from `from` up to `found`, and one
    // begins at `found` unless that is the end of the text. Null until the first search.
    struct RememberedSearch
    {
        const char* from = nullptr;
        const char* found = nullptr;
    };
    using RememberedSearches = std::array<RememberedSearch, numNeedles>;

    Pointer input;
    const char* limit = nullptr; // the end of the entity text being read, if any
    bool outOfData = false;
    const int depthLimit;
    Refusal refusal = Refusal::none;
    RememberedSearches searches; // for the text being read: the document or an entity's text
    int searchesAfterTheEnd = 0;

    bool refused() const { return refusal != Refusal::none; }
    void refuse (Refusal r)
    {
        if (! refused())
            refusal = r;
    }

    juce::juce_wchar at (Pointer p) const
    {
        return limit != nullptr && p.getAddress() >= limit ? 0 : *p;
    }

    juce::juce_wchar at (Pointer p, int offset) const
    {
        for (; offset > 0; --offset)
        {
            if (at (p) == 0)
                return 0;
            ++p;
        }
        return at (p);
    }

    bool startsWith (Pointer p, const char* prefix) const
    {
        for (; *prefix != 0; ++prefix, ++p)
            if (at (p) != (juce::juce_wchar) (unsigned char) *prefix)
                return false;
        return true;
    }

    bool startsWithIgnoringCase (Pointer p, const char* prefix) const
    {
        for (; *prefix != 0; ++prefix, ++p)
            if (juce::CharacterFunctions::compareIgnoreCase (at (p), (juce::juce_wchar) (unsigned char) *prefix) != 0)
                return false;
        return true;
    }

    // The first occurrence of the needle at or after p, or the end of the text. The walk asks
    // again from places it has searched before (after stepping back over white space, and
    // from every tag that the parser reads after the text ran out), so the last answer is
    // kept: a search that starts inside the span it covers costs nothing, and one that starts
    // before that span stops where the span begins.
    Pointer find (Pointer p, Needle needle)
    {
        auto& last = searches[(size_t) needle];
        const auto* start = p.getAddress();

        if (last.from != nullptr && last.from <= start && start <= last.found)
            return Pointer (last.found);

        const auto* knownFrom = (last.from != nullptr && start < last.from) ? last.from : nullptr;

        for (; at (p) != 0; ++p)
        {
            if (p.getAddress() == knownFrom)
            {
                last.from = start;
                return Pointer (last.found);
            }

            if (startsWith (p, needleTexts[needle]))
                break;
        }

        last = { start, p.getAddress() };
        return p;
    }

    // A comment or instruction end, or an entity's ';', that is not there while the text has
    // run out already: the parser has just searched the rest of the text once more.
    void countSearchAfterTheEnd()
    {
        if (outOfData && ++searchesAfterTheEnd > maxSearchesAfterTheEnd)
            refuse (Refusal::searchesPastTheEnd);
    }

    // The characters the parser takes into a name (XmlIdentifierChars).
    static bool isIdentifierChar (juce::juce_wchar c)
    {
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                   || c == '_' || c == '-' || c == ':' || c == '.';

        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    Pointer findEndOfToken (Pointer p) const
    {
        while (isIdentifierChar (at (p)))
            ++p;
        return p;
    }

    void checkName (Pointer start, Pointer end)
    {
        if (! juce::XmlElement::isValidXmlName (juce::String (start, end)))
            refuse (Refusal::badName);
    }

    juce::juce_wchar readNextChar()
    {
        const auto c = at (input);
        if (c == 0)
            outOfData = true;
        else
            ++input;
        return c;
    }

    // Returns whether a processing instruction was skipped.
    bool skipNextWhiteSpace()
    {
        bool skippedInstruction = false;

        for (;;)
        {
            while (at (input) != 0 && input.isWhitespace())
                ++input;

            if (at (input) == 0)
            {
                outOfData = true;
                break;
            }

            if (at (input) == '<')
            {
                if (at (input, 1) == '!' && at (input, 2) == '-' && at (input, 3) == '-')
                {
                    input += 4;
                    const auto close = find (input, commentEnd);
                    if (at (close) == 0)
                    {
                        countSearchAfterTheEnd();
                        outOfData = true;
                        break;
                    }
                    input = close + 3;
                    continue;
                }

                if (at (input, 1) == '?')
                {
                    input += 2;
                    const auto close = find (input, instructionEnd);
                    if (at (close) == 0)
                    {
                        countSearchAfterTheEnd();
                        outOfData = true;
                        break;
                    }
                    input = close + 2;
                    skippedInstruction = true;
                    continue;
                }
            }

            break;
        }

        return skippedInstruction;
    }

    // readNextElement: whether an element was read.
    bool readNextElement (int depth)
    {
        skipNextWhiteSpace();

        if (outOfData || refused() || at (input) != '<')
            return false;

        ++input;
        auto endOfToken = findEndOfToken (input);

        if (endOfToken == input)
        {
            skipNextWhiteSpace();
            endOfToken = findEndOfToken (input);

            if (endOfToken == input)
                return false;
        }

        checkName (input, endOfToken);
        if (depth + 1 > depthLimit)
            refuse (Refusal::tooDeep);
        if (refused())
            return false;

        input = endOfToken;

        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = at (input);

            if (c == '/' && at (input, 1) == '>')
            {
                input += 2;
                break;
            }

            if (c == '>')
            {
                ++input;
                readChildElements (depth + 1);
                break;
            }

            if (isIdentifierChar (c))
            {
                const auto nameStart = input;
                const auto nameEnd = findEndOfToken (input);
                input = nameEnd;
                skipNextWhiteSpace();

                if (readNextChar() != '=')
                    return true;

                skipNextWhiteSpace();
                const auto quote = at (input);

                if (quote == '"' || quote == '\'')
                {
                    checkName (nameStart, nameEnd);
                    readQuotedString();
                    if (refused())
                        return false;
                    continue;
                }
            }

            break;
        }

        return ! refused();
    }

    void readQuotedString()
    {
        const auto quote = readNextChar();
        int references = 0;

        while (! outOfData && ! refused())
        {
            const auto c = readNextChar();
            if (c == quote)
                break;

            // The parser steps back after every character, the terminating null included; it
            // has read the opening quote, so this never goes before the value.
            --input;

            if (c == '&')
            {
                if (++references > maxReferencesInValue)
                {
                    refuse (Refusal::valueOfManyPieces);
                    return;
                }

                readEntity();
                continue;
            }

            for (;;)
            {
                const auto character = at (input);

                if (character == quote)
                {
                    ++input;
                    return;
                }

                if (character == '&')
                    break;

                if (character == 0)
                {
                    outOfData = true;
                    break;
                }

                ++input;
            }
        }
    }

    void readChildElements (int depth)
    {
        for (;;)
        {
            if (refused())
                return;

            const auto preWhitespaceInput = input;
            const auto skippedInstruction = skipNextWhiteSpace();

            if (outOfData)
                return;

            if (at (input) == '<')
            {
                const auto c1 = at (input, 1);

                if (c1 == '/')
                {
                    const auto closeTag = find (input, tagEnd);
                    if (at (closeTag) != 0)
                        input = closeTag + 1;
                    return;
                }

                if (c1 == '!' && startsWith (input + 2, "[CDATA["))
                {
                    input += 9;
                    const auto end = find (input, cdataEnd);
                    if (at (end) == 0)
                    {
                        input = end;
                        outOfData = true;
                    }
                    else
                    {
                        input = end + 3;
                    }
                    continue;
                }

                if (! readNextElement (depth))
                    return;

                continue;
            }

            // The parser rolls back over the instruction it skipped, stops its text at the
            // instruction's '<' and comes back here without having moved: for ever.
            if (skippedInstruction)
            {
                refuse (Refusal::instructionBeforeText);
                return;
            }

            input = preWhitespaceInput;

            if (! readText (depth))
                return;
        }
    }

    // The character block of readChildElements; false when it ran out of input.
    bool readText (int depth)
    {
        for (;;)
        {
            const auto c = at (input);

            if (c == '<')
            {
                if (at (input, 1) == '!' && at (input, 2) == '-' && at (input, 3) == '-')
                {
                    input += 4;
                    const auto close = find (input, commentEnd);
                    if (at (close) == 0)
                    {
                        outOfData = true;
                        return false;
                    }
                    input = close + 3;
                    continue;
                }

                return true;
            }

            if (c == 0)
            {
                outOfData = true;
                return false;
            }

            if (c == '&')
            {
                readEntityInText (depth);
                if (refused())
                    return false;
                continue;
            }

            while (at (input) != 0 && at (input) != '<' && at (input) != '&')
                ++input;

            if (at (input) == 0)
            {
                outOfData = true;
                return false;
            }
        }
    }

    // An entity in element text whose expansion begins with '<' is read as elements.
    void readEntityInText (int depth)
    {
        Pointer nameStart = input + 1;
        Pointer nameEnd = nameStart;

        if (! readEntity (&nameEnd))
        {
            // A name with no ';' after it in the document: the parser goes on searching the
            // rest of the text again for every later '&', to report it as unmatched in the end
            // whatever follows. (Inside an entity's text, a later error the parser lets pass
            // clears that report; there the repeated searches are counted.)
            if (outOfData && limit == nullptr)
                refuse (Refusal::entityWithoutEnd);
            return;
        }

        if (at (nameStart) != '<' || nameEnd == nameStart + 1)
            return;

        const auto oldInput = input;
        const auto oldOutOfData = outOfData;
        const auto* oldLimit = limit;
        const auto oldSearches = searches;

        // The entity's text ends at its ';', so what was found in the document does not hold
        // there. Its text lies between the '&' and the ';', which the document's walk has
        // stepped over: every character is read once there and once here at most.
        input = nameStart;
        outOfData = false;
        limit = nameEnd.getAddress();
        searches = {};

        while (readNextElement (depth))
        {
        }

        input = oldInput;
        outOfData = oldOutOfData;
        limit = oldLimit;
        searches = oldSearches;
    }

    // readEntity, from the '&'. Returns true when the entity was a name (nothing the parser
    // knows), which it then expands to the name itself; nameEnd is set to the name's end.
    bool readEntity (Pointer* nameEnd = nullptr)
    {
        ++input;

        for (auto* known : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (startsWithIgnoringCase (input, known))
            {
                input += (int) std::strlen (known);
                return false;
            }
        }

        if (at (input) == '#')
        {
            ++input;

            if (at (input) == 'x' || at (input) == 'X')
            {
                ++input;
                int numChars = 0;

                while (at (input) != ';')
                {
                    if (juce::CharacterFunctions::getHexDigitValue (at (input)) < 0 || ++numChars > 8)
                    {
                        // The parser steps over the character that stopped it, even when
                        // that is the end of its text.
                        if (at (input) == 0)
                        {
                            refuse (Refusal::readsPastEnd);
                            return false;
                        }
                        break;
                    }
                    ++input;
                }

                ++input;
            }
            else if (at (input) >= '0' && at (input) <= '9')
            {
                for (int numChars = 0;; ++input)
                {
                    const auto c = at (input);
                    if (c == 0)
                        return false;
                    if (c == ';' || ++numChars > 12)
                        break;
                }

                ++input;
            }

            return false;
        }

        const auto semicolon = find (input, entityEnd);
        if (at (semicolon) == 0)
        {
            countSearchAfterTheEnd();
            outOfData = true;
            return false;
        }

        if (nameEnd != nullptr)
            *nameEnd = semicolon;

        input = semicolon + 1;
        return true;
    }
};
}

Refusal check (const juce::String& text, int depthLimit)
{
    // The model recurses as the parser does, so its own depth is bounded here.
    return ParserModel (text.getCharPointer(), juce::jlimit (0, maxNestingDepth, depthLimit)).run();
}
}
