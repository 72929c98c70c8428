// The manual as a user gets it: scripts/install-manual (which scripts/build-and-install runs)
// builds it and installs it into the common application data folder, here the test's own,
// and the FILE menu's "User Manual" then finds it and hands it to the desktop.

#include "editor/EditorTestSupport.h"

#include <algorithm>
#include <string>

using EditorTestSupport::EditorFixture;

namespace
{
// Runs the install script into `commonData`; returns its output when it fails, else empty.
juce::String installManual (const juce::File& commonData)
{
    const auto script = juce::File (PONDREL_SOURCE_DIR).getChildFile ("scripts").getChildFile ("install-manual");
    juce::ChildProcess process;

    if (! process.start (juce::StringArray { script.getFullPathName(), commonData.getFullPathName() }))
        return "could not start " + script.getFullPathName();

    const auto output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (120000))
        return "install-manual did not finish:\n" + output;

    return process.getExitCode() == 0 ? juce::String() : "install-manual failed:\n" + output;
}

// The PDF is binary: look for plain bytes, not for text.
bool holds (const juce::MemoryBlock& data, const std::string& bytes)
{
    const auto* begin = static_cast<const char*> (data.getData());
    const auto* end = begin + data.getSize();
    return std::search (begin, end, bytes.begin(), bytes.end()) != end;
}
} // namespace

using InstalledUserManual = EditorFixture;

TEST_F (InstalledUserManual, IsBuiltWithItsPictureAndOpenedFromTheFileMenu)
{
    ASSERT_EQ (installManual (folders.commonData), juce::String());

    const auto expected = folders.commonData.getChildFile ("Movara").getChildFile ("User Manuals").getChildFile ("PondrelTX5148 Manual.pdf");
    ASSERT_TRUE (expected.existsAsFile());

    juce::MemoryBlock pdf;
    ASSERT_TRUE (expected.loadFileAsData (pdf));
    EXPECT_EQ (std::string (static_cast<const char*> (pdf.getData()), std::min<size_t> (pdf.getSize(), 5)), "%PDF-");
    EXPECT_TRUE (holds (pdf, "/Subtype /Image")) << "the editor's picture is in it";

    auto& e = openEditor();
    e.optionMenuItemSelected (4);

    ASSERT_EQ (openedFiles.size(), 1);
    EXPECT_EQ (openedFiles[0], expected);
    EXPECT_FALSE (child ("alert_").isVisible()) << "no missing-manual alert";
}
