#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/TemporaryFolders.h"

// The menu tests' view of their temporary folders, with a place outside them and a quick way
// to fill them.
class ScratchFolders
{
public:
    juce::File documents() const { return folders.documents; }
    juce::File common() const { return folders.commonData; }
    juce::File presetRoot() const { return MovaraFolders::userPresetRoot(); }
    juce::File outside() const { return folders.base.getChildFile ("Outside"); }

    // Creates the file (and its folders) under the given folder; "/" separates folders.
    static juce::File addFile (const juce::File& folder, const juce::String& relativePath,
                               const juce::String& content = "x")
    {
        auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
        return file;
    }

private:
    TemporaryFolders folders;
};

// Opens the protected members of a menu class to the tests.
template <typename Menu>
class Inspectable : public Menu
{
public:
    using Menu::currentItemId_;
    using Menu::currentPath_;
    using Menu::lastNotifiedPath_;
    using Menu::Menu;
    using Menu::menus_;
    using Menu::numMenus_;

    // The text of every entry of a menu of the last scan, with sub-menus shown as "[name]"
    // and the ticked item as "name +".
    juce::StringArray entriesOf (int menuIndex)
    {
        juce::StringArray entries;

        for (juce::PopupMenu::MenuItemIterator it (*menus_[menuIndex]); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
                entries.add ("[" + item.text + "]");
            else
                entries.add (juce::String (item.itemID) + " " + item.text + (item.isTicked ? " +" : ""));
        }

        return entries;
    }
};

inline juce::String nativePath (const juce::String& slashPath)
{
    return slashPath.replaceCharacter ('/', juce::File::getSeparatorChar());
}
