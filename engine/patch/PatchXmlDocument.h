#pragma once

#include <juce_core/juce_core.h>

// Parsing of patch XML that arrives from outside: a host's project or a preset file, either of
// which anyone can hand around.
//
// juce::XmlDocument reads most documents well, but a few make it misbehave: it parses, copies
// and frees elements recursively, so nesting a few hundred thousand levels deep exhausts the
// stack; a DTD's entities expand without limit; a processing instruction inside an element
// followed by text sends it into an endless loop; a hexadecimal character reference that runs
// to the end of the text makes it read past that end; and names it reads but its elements do
// not accept (such as names beginning with a digit) trip its assertions. On a few others its
// time grows with the square of the text's length, because it searches the rest of the text
// again for each of many small pieces. Such documents are refused before JUCE sees them, in
// time linear in their length; every other document is JUCE's to read, with the result it
// gives. A patch is five levels deep and has none of these.
namespace PatchXmlDocument
{
inline constexpr int maxNestingDepth = 64;

// The document element of the text, or null when the text is no XML or is refused.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

// The XML inside a state block as juce::AudioProcessor::copyXmlToBinary writes it, read as
// juce::AudioProcessor::getXmlFromBinary reads it, but through parse above. Bytes that are
// not UTF-8 are no XML.
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

// A file's bytes parsed as above: UTF-8 (a byte-order mark is skipped) or UTF-16 with its
// byte-order mark, as juce::String::createStringFromData reads them. Bytes that are neither
// are no XML (JUCE would assert on them and may decode past their end).
std::unique_ptr<juce::XmlElement> parseFileData (const void* data, size_t sizeInBytes);

enum class Refusal
{
    none,                  // JUCE's parser reads the text safely, whatever it makes of it
    tooDeep,               // elements nest deeper than the limit
    documentType,          // a DTD that the parser would read
    instructionBeforeText, // a processing instruction followed by text inside an element
    readsPastEnd,          // a character reference that runs to the end of the text
    badName,               // an element or attribute name JUCE's elements assert on
    entityWithoutEnd,      // an entity in element text with no ';' after it: JUCE reads nothing
    searchesPastTheEnd,    // many comments, instructions or names begun after the text ran out
    valueOfManyPieces      // an attribute value of very many references, slow for JUCE to build
};

// Why JUCE's parser must not be given the text, found by walking it as the parser would.
// The depth limit is at most maxNestingDepth.
Refusal check (const juce::String& text, int depthLimit = maxNestingDepth);
}
