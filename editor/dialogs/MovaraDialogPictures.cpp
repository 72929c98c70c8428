/*
 * Decodes the dialogs' pictures from PNG data embedded in PondrelPictures and maps the alert,
 * button and caption kind numbers onto them. Nothing is cached, so each call decodes again; a
 * caller that draws a picture often keeps the returned image, as the alert does with its icon.
 */
#include "editor/dialogs/MovaraDialogPictures.h"

#include "PondrelPictures.h"

namespace MovaraDialogPictures
{
namespace
{
juce::Image decode (const char* data, int size)
{
    // loadFrom works out the format from the data itself; data it cannot read gives a null image,
    // not an exception.
    return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
}
}

juce::Image dialogBackground() { return decode (PondrelPictures::dialogBackground_png, PondrelPictures::dialogBackground_pngSize); }
juce::Image browserBackground() { return decode (PondrelPictures::browserBackground_png, PondrelPictures::browserBackground_pngSize); }
juce::Image aboutBackground() { return decode (PondrelPictures::aboutBackground_png, PondrelPictures::aboutBackground_pngSize); }
juce::Image okButton() { return decode (PondrelPictures::okButtonImage_png, PondrelPictures::okButtonImage_pngSize); }
juce::Image cancelButton() { return decode (PondrelPictures::cancelButtonImage_png, PondrelPictures::cancelButtonImage_pngSize); }

juce::Image alertIcon (int kind)
{
    switch (kind)
    {
        case 2:
            // Kind 2 reuses the OK button's picture as its icon, so it matches buttonFace (1).
            return okButton();
        case 3:
            return decode (PondrelPictures::alertSuccessImage_png, PondrelPictures::alertSuccessImage_pngSize);
        case 4:
            return decode (PondrelPictures::alertErrorImage_png, PondrelPictures::alertErrorImage_pngSize);
        // Covers kind 1 and every number without a case, such as 0 or 5.
        default:
            return decode (PondrelPictures::alertWarningImage_png, PondrelPictures::alertWarningImage_pngSize);
    }
}

juce::Image buttonFace (int kind)
{
    switch (kind)
    {
        case 3:
        // 4 shares the CANCEL face with 3; 6 has no case, so it gets the OK face.
        case 4:
            return cancelButton();
        case 5:
            return decode (PondrelPictures::saveButtonImage_png, PondrelPictures::saveButtonImage_pngSize);
        case 7:
            return decode (PondrelPictures::importButtonImage_png, PondrelPictures::importButtonImage_pngSize);
        case 8:
            return decode (PondrelPictures::newFolderButtonImage_png, PondrelPictures::newFolderButtonImage_pngSize);
        case 9:
            return decode (PondrelPictures::downloadButtonImage_png, PondrelPictures::downloadButtonImage_pngSize);
        case 10:
            return decode (PondrelPictures::overwriteButtonImage_png, PondrelPictures::overwriteButtonImage_pngSize);
        default:
            return okButton();
    }
}

juce::Image browserTitle (int kind)
{
    switch (kind)
    {
        case 1:
            return decode (PondrelPictures::saveAsTitleImage_png, PondrelPictures::saveAsTitleImage_pngSize);
        case 2:
            return decode (PondrelPictures::loadTitleImage_png, PondrelPictures::loadTitleImage_pngSize);
        case 3:
            return decode (PondrelPictures::importTitleImage_png, PondrelPictures::importTitleImage_pngSize);
        default:
            // The browser's paint tests isValid before drawing, so a panel with no caption shows
            // only its background.
            return {};
    }
}
}
