#pragma once

#include <juce_core/juce_core.h>

// Parsing of patch XML that arrives from outside: a host's project or a preset file, either of
// which anyone can hand around.
//
// juce::XmlDocument parses, copies and frees elements recursively, so a document nested a few
// hundred thousand levels deep exhausts the stack, its DTD entity expansion can recurse without
// end, and a processing instruction followed by text inside an element makes it loop forever.
// A patch is five levels deep and has neither a DTD nor processing instructions (beyond the
// declaration), so documents with one or nested deeper than maxNestingDepth are refused before
// JUCE sees them. So are documents with
// element or attribute names that JUCE's parser reads but its elements then assert on (such
// as names beginning with a digit): a patch never has them.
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

    // Whether the text's elements nest deeper than the limit, counted as JUCE's parser counts
    // them (comments, CDATA and quoted attribute values hold no tags).
    bool nestsDeeperThan (const juce::String& text, int limit);

    // Whether every element and attribute name in the text is one JUCE accepts.
    bool hasOnlyValidNames (const juce::String& text);
}
