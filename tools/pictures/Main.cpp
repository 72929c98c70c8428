// Draws every picture of the editor and its dialogs and writes them as PNG files.
//   pondrel_pictures <resources folder> [<contact sheet .png>]
// With a contact sheet it also writes <sheet>-panel.png and <sheet>-dialogs.png, close-ups at twice the size.
// The same run always writes the same bytes.

#include "AboutPicture.h"
#include "ContactSheet.h"
#include "DialogPictures.h"
#include "EditorPanel.h"
#include "PanelComposer.h"
#include "PanelLayout.h"
#include "PanelPieces.h"
#include <iostream>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Draws the panel into the caller's image, because the contact sheet and close-ups need it after
// this returns, then builds the named picture set from it. Each control picture is added with its
// frame count: 2 for buttons, 4 for the footswitch, 3 for the type switch and layout::faderFrames
// for each fader.
PictureSet drawAllPictures (const ArtFonts& fonts, juce::Image& panel)
{
    panel = drawEditorPanel (fonts);

    PictureSet set;
    constexpr bool rgb = true, rgba = false;
    set.add ("fileButtonImage", pieces::fileButton (panel, fonts), 2, rgb);
    set.add ("presetDecButtonImage", pieces::presetDecButton (panel), 2, rgb);
    set.add ("presetIncButtonImage", pieces::presetIncButton (panel), 2, rgb);
    set.add ("abButtonImage", pieces::abSwitch (panel), 2, rgb);
    set.add ("abCopyAToBImage", pieces::abCopyAToB (panel, fonts), 2, rgb);
    set.add ("abCopyBToAImage", pieces::abCopyBToA (panel, fonts), 2, rgb);
    set.add ("bypassFootswitchStrip", pieces::footswitch (panel), 4, rgb);
    set.add ("typeSwitchStrip", pieces::typeSwitch (panel), 3, rgb);
    // The names slider1FaderStrip to slider7FaderStrip go to bands 0 to 6; composePanel builds the
    // same names to look them up.
    for (int i = 0; i < 7; ++i)
        set.add ("slider" + juce::String (i + 1) + "FaderStrip", pieces::faderStrip (panel, i), layout::faderFrames, rgb);
    set.add ("levelFaderStrip", pieces::faderStrip (panel, 7), layout::faderFrames, rgb);

    // The background shows every control at rest, so the panel looks whole even before the
    // controls have painted.
    set.add ("editorBackground", composePanel (panel, set, PanelState(), false), 1, rgba);

    set.add ("aboutBackground", drawAboutPicture (fonts), 1, rgba);
    set.add ("browserBackground", dialogs::browserBackground(), 1, rgba);
    set.add ("saveAsTitleImage", dialogs::titleOverlay (fonts, "SAVE PRESET"), 1, rgba);
    set.add ("loadTitleImage", dialogs::titleOverlay (fonts, "LOAD PRESET"), 1, rgba);
    set.add ("importTitleImage", dialogs::titleOverlay (fonts, "IMPORT PRESET"), 1, rgba);

    set.add ("okButtonImage", dialogs::buttonFace (fonts, "OK"), 2, rgba);
    set.add ("cancelButtonImage", dialogs::buttonFace (fonts, "CANCEL"), 2, rgba);
    set.add ("saveButtonImage", dialogs::buttonFace (fonts, "SAVE"), 2, rgba);
    set.add ("importButtonImage", dialogs::buttonFace (fonts, "IMPORT"), 2, rgba);
    set.add ("newFolderButtonImage", dialogs::buttonFace (fonts, "NEW FOLDER"), 2, rgba);
    set.add ("downloadButtonImage", dialogs::buttonFace (fonts, "DOWNLOAD"), 2, rgba);
    set.add ("overwriteButtonImage", dialogs::buttonFace (fonts, "OVERWRITE"), 2, rgba);

    set.add ("dialogBackground", dialogs::dialogBackground(), 1, rgba);
    set.add ("alertWarningImage", dialogs::warningIcon(), 1, rgba);
    set.add ("alertSuccessImage", dialogs::successIcon(), 1, rgba);
    set.add ("alertErrorImage", dialogs::errorIcon(), 1, rgba);
    return set;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // The PNG is encoded into memory first, and the && chain stops at the first failure, so the
    // file is replaced only once the folder exists and encoding has succeeded.
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;
    return file.getParentDirectory().createDirectory()
           && format.writeImageToStream (image, png)
           && file.replaceWithData (png.getData(), png.getDataSize());
}
}

int main (int argc, char* argv[])
{
    // Exit code 2 for wrong arguments, 1 for any write failure, 0 otherwise.
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: pondrel_pictures <resources folder> [<contact sheet .png>]\n";
        return 2;
    }

    // Keeps JUCE's GUI support initialised for the whole run, before any font or image work
    // starts.
    juce::ScopedJuceInitialiser_GUI juce;
    // Both command-line paths are resolved against the working directory.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    ArtFonts fonts;
    juce::Image panel;
    const auto pictures = drawAllPictures (fonts, panel);

    if (! pictures.writeAll (cwd.getChildFile (argv[1])))
    {
        std::cerr << "could not write the pictures into " << argv[1] << "\n";
        return 1;
    }
    std::cout << pictures.all().size() << " pictures written to " << argv[1] << "\n";

    if (argc == 3)
    {
        const auto sheet = cwd.getChildFile (argv[2]);
        // Builds names beside the sheet: for pictures.png it gives pictures-panel.png in the same
        // folder.
        const auto sibling = [&sheet] (const char* suffix) { return sheet.getSiblingFile (sheet.getFileNameWithoutExtension() + suffix); };
        // The false flag selects the panel close-up and true the dialogs close-up, matching the
        // file names; the chain stops at the first failed write, so later files are skipped.
        if (! writePng (drawContactSheet (pictures, panel, fonts), sheet)
            || ! writePng (drawCloseUp (pictures, panel, fonts, false), sibling ("-panel.png"))
            || ! writePng (drawCloseUp (pictures, panel, fonts, true), sibling ("-dialogs.png")))
        {
            std::cerr << "could not write the contact sheet " << argv[2] << "\n";
            return 1;
        }
    }
    return 0;
}
