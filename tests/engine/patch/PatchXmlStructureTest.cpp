// The shape of every movaraPatch document, checked element by element against the format as
// it is defined: names, order, counts and how each number is written. The byte-for-byte
// fixtures are the writer's own output; this holds them, and the writer's output for settings
// that are not the defaults, against a description that does not come from the writer.
#include "engine/patch/PatchXmlTestSupport.h"
#include "support/ParameterTable.h"

#include <gmock/gmock.h>

#include <regex>
#include <string>
#include <vector>

using namespace PatchXmlTestSupport;

namespace
{
enum class Shape
{
    hostState,      // all twelve programs
    currentProgram, // the current program's two settings
    presetFile      // the ten values of one setting
};

// How an attribute's value or an element's text must read.
enum class Text
{
    literal,      // exactly the given text
    anyText,      // anything (a stored preset path)
    programIndex, // a decimal 0 to 11
    settingIndex, // 0 or 1
};

struct AttributeRule
{
    const char* name;
    Text text;
    const char* literal = nullptr;
};

const std::vector<AttributeRule> rootAttributes { { "version", Text::literal, "1.0" } };
const std::vector<AttributeRule> commonPropertiesAttributes {
    { "deviceProductID", Text::literal, "com.movara.PondrelTX5148" },
    { "deviceVersion", Text::literal, "1.1.0" },
    { "presetVersion", Text::literal, "1.0" },
};

// Collects what differs from the format, each with the path of the element where it is.
class ShapeCheck
{
public:
    std::vector<std::string> problems;

    void document (const juce::XmlElement& root, Shape shape)
    {
        const std::string path = "movaraPatch";
        tag (root, "movaraPatch", path);
        attributes (root, rootAttributes, {}, path);

        const auto children = childElements (root);
        if (! count (children, 2, path))
            return;

        const auto& deviceName = *children[0];
        tag (deviceName, "DeviceName", path + "/DeviceName");
        attributes (deviceName, {}, {}, path + "/DeviceName");
        if (deviceName.getAllSubText() != "Pondrel TX5148" || ! childElements (deviceName).empty())
            problem (path + "/DeviceName", "holds \"" + deviceName.getAllSubText().toStdString() + "\"");

        const auto& properties = *children[1];
        const auto propertiesPath = path + "/Properties";
        tag (properties, "Properties", propertiesPath);

        auto rules = commonPropertiesAttributes;
        if (shape == Shape::hostState)
            rules.push_back ({ "activePreset", Text::programIndex });
        if (shape == Shape::currentProgram)
            rules.push_back ({ "activeChannel", Text::settingIndex });
        attributes (properties, rules, {}, propertiesPath);

        const auto entries = childElements (properties);
        if (shape == Shape::hostState && count (entries, 12, propertiesPath))
            for (int program = 0; program < 12; ++program)
                preset (*entries[(size_t) program], program, propertiesPath + "/Preset[" + std::to_string (program) + "]");

        if (shape == Shape::currentProgram && count (entries, 2, propertiesPath))
            for (int setting = 0; setting < 2; ++setting)
                channel (*entries[(size_t) setting], setting, propertiesPath + "/Channel[" + std::to_string (setting) + "]");

        if (shape == Shape::presetFile)
            values (properties, propertiesPath);
    }

private:
    void preset (const juce::XmlElement& e, int program, const std::string& path)
    {
        tag (e, "Preset", path);
        attributes (e, { { "preset", Text::programIndex }, { "activeChannel", Text::settingIndex } }, { std::to_string (program), {} }, path);

        const auto settings = childElements (e);
        if (count (settings, 2, path))
            for (int setting = 0; setting < 2; ++setting)
                channel (*settings[(size_t) setting], setting, path + "/Channel[" + std::to_string (setting) + "]");
    }

    void channel (const juce::XmlElement& e, int setting, const std::string& path)
    {
        tag (e, "Channel", path);
        attributes (e, { { "channel", Text::settingIndex }, { "presetPath", Text::anyText } }, { std::to_string (setting), {} }, path);
        values (e, path);
    }

    // The ten values of one setting, in parameter order, each written by its parameter's kind.
    void values (const juce::XmlElement& parent, const std::string& path)
    {
        const auto children = childElements (parent);
        if (! count (children, ParameterTable::count, path))
            return;

        static const std::regex fiveDecimals ("(0\\.[0-9]{5}|1\\.00000)");
        for (int i = 0; i < ParameterTable::count; ++i)
        {
            const auto& row = ParameterTable::rows[i];
            const auto& e = *children[(size_t) i];
            const auto valuePath = path + "/Value[" + std::to_string (i) + "]";
            const bool isSwitch = row.maxValue == 0;

            tag (e, "Value", valuePath);
            attributes (e, { { "property", Text::literal, row.name }, { "type", Text::literal, isSwitch ? "boolean" : "number" } }, {}, valuePath);
            if (! childElements (e).empty())
                problem (valuePath, "holds elements");

            const auto text = e.getAllSubText().toStdString();
            const bool readsRight = isSwitch       ? (text == "true" || text == "false")
                                    : row.isChoice ? (text == "0" || text == "1" || text == "2")
                                                   : std::regex_match (text, fiveDecimals);
            if (! readsRight)
                problem (valuePath, std::string ("writes ") + row.name + " as \"" + text + "\"");
        }
    }

    void tag (const juce::XmlElement& e, const char* expected, const std::string& path)
    {
        if (e.getTagName() != expected) // exactly, letter case included
            problem (path, "is called " + e.getTagName().toStdString());
    }

    // The attributes in this order and no others; `exact` may pin a value by position.
    void attributes (const juce::XmlElement& e, const std::vector<AttributeRule>& rules,
                     const std::vector<std::string>& exact, const std::string& path)
    {
        if (e.getNumAttributes() != (int) rules.size())
            problem (path, "has " + std::to_string (e.getNumAttributes()) + " attributes");

        for (int i = 0; i < juce::jmin (e.getNumAttributes(), (int) rules.size()); ++i)
        {
            const auto& rule = rules[(size_t) i];
            const auto name = e.getAttributeName (i).toStdString();
            const auto value = e.getAttributeValue (i).toStdString();
            if (name != rule.name)
                problem (path, "has " + name + " where " + rule.name + " belongs");
            else if (! reads (value, rule) || ((size_t) i < exact.size() && ! exact[(size_t) i].empty() && value != exact[(size_t) i]))
                problem (path, name + " is \"" + value + "\"");
        }
    }

    static bool reads (const std::string& value, const AttributeRule& rule)
    {
        switch (rule.text)
        {
            case Text::literal:
                return value == rule.literal;
            case Text::anyText:
                return true;
            case Text::programIndex:
                return std::regex_match (value, std::regex ("[0-9]|1[01]"));
            case Text::settingIndex:
                return value == "0" || value == "1";
        }
        return false;
    }

    bool count (const std::vector<const juce::XmlElement*>& children, int expected, const std::string& path)
    {
        if ((int) children.size() == expected)
            return true;

        problem (path, "has " + std::to_string (children.size()) + " elements, not " + std::to_string (expected));
        return false;
    }

    // Child elements only: JUCE's reader drops text made only of white space, so any text left
    // beside elements is content where none belongs.
    std::vector<const juce::XmlElement*> childElements (const juce::XmlElement& parent)
    {
        std::vector<const juce::XmlElement*> children;
        for (auto* child = parent.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            if (! child->isTextElement())
                children.push_back (child);
            else if (parent.getNumChildElements() > 1)
                problem (std::string ("in ") + parent.getTagName().toStdString(), "text \"" + child->getText().toStdString() + "\" beside elements");
        return children;
    }

    void problem (const std::string& path, const std::string& what) { problems.push_back (path + " " + what); }
};

std::vector<std::string> problemsOf (const juce::XmlElement* root, Shape shape)
{
    if (root == nullptr)
        return { "no document" };

    ShapeCheck check;
    check.document (*root, shape);
    return check.problems;
}

// Settings far from the defaults: both settings of every program, the switch off, each voicing,
// values at both ends and between, and another program and setting selected.
void fillWithOtherSettings (PondrelTX5148AudioProcessor& p)
{
    for (int program = 0; program < 12; ++program)
    {
        p.programs[program].activeChannel = program % 2;
        for (int setting = 0; setting < 2; ++setting)
        {
            p.programs[program].presetPath[setting] = "Folder " + juce::String (program) + "/Take " + juce::String (setting) + ".mtxp";
            p.programs[program].values[setting][0] = (float) ((program + setting) % 2);
            p.programs[program].values[setting][1] = (float) ((program + setting) % 3) * 0.5f;
            for (int i = 2; i < ParameterTable::count; ++i)
            {
                const int tenths = (program * 31 + setting * 7 + i * 13) % 11;
                p.programs[program].values[setting][i] = (float) tenths / 10.0f + (tenths < 10 && i % 2 == 1 ? 0.0000123f : 0.0f);
            }
        }
    }
    p.programs[11].values[1][2] = 0.0f;
    p.programs[11].values[1][3] = 1.0f;
    p.setCurrentProgram (11);
}
} // namespace

TEST (PatchXmlStructure, FixturesHaveTheShapeOfTheFormat)
{
    const struct
    {
        const char* file;
        Shape shape;
    } fixtures[] = {
        { "default-host-state.xml", Shape::hostState },
        { "default-current-program-state.xml", Shape::currentProgram },
        { "default-preset.mtxp", Shape::presetFile },
    };

    for (const auto& f : fixtures)
    {
        SCOPED_TRACE (f.file);
        const auto root = juce::XmlDocument::parse (fixture (f.file));
        EXPECT_THAT (problemsOf (root.get(), f.shape), testing::IsEmpty());
    }
}

TEST (PatchXmlStructure, WrittenDocumentsHaveTheShapeOfTheFormatForAnySettings)
{
    PondrelTX5148AudioProcessor p;
    fillWithOtherSettings (p);

    const auto hostState = p.createStateXml (false);
    EXPECT_THAT (problemsOf (hostState.get(), Shape::hostState), testing::IsEmpty());
    EXPECT_EQ (hostState->getChildByName ("Properties")->getStringAttribute ("activePreset"), juce::String ("11"));

    const auto currentProgram = p.createCurrentProgramXml();
    EXPECT_THAT (problemsOf (currentProgram.get(), Shape::currentProgram), testing::IsEmpty());
    EXPECT_EQ (currentProgram->getChildByName ("Properties")->getStringAttribute ("activeChannel"), juce::String ("1"));

    // A preset file as it lands on disk: JUCE's declaration for UTF-8, lines ending in CR LF.
    const auto text = juce::String (presetFileText (p));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n"));
    const auto presetFile = juce::XmlDocument::parse (text);
    EXPECT_THAT (problemsOf (presetFile.get(), Shape::presetFile), testing::IsEmpty());
}
