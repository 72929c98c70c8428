#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label showing the name of the current file of a folder tree. A click opens a popup menu
// of the whole tree (sub-folders as sub-menus, matching files as numbered items, the current
// one ticked); the tree is read from disk again on every click and every setCurrentPath.
//
// Item ids run from 1 without gaps and are handed out depth first: a folder's sub-folders'
// items come before its own files, so the root's own files get the highest ids. Paths that
// the owner passes may use "/" or "\" as separators; they are stored with the platform's.
class MovaraOptionMenuTree : public juce::Label
{
public:
    explicit MovaraOptionMenuTree (const juce::String& name);
    ~MovaraOptionMenuTree() override;

    virtual void setRootFolder (const juce::String& path);
    // Makes the file at this path (relative to the root) current and shows its name; rescans.
    // A path that the tree does not hold shows its file name and keeps the current id.
    virtual void setCurrentPath (const juce::String& path);
    // Makes an item of the last scan current, without notification and without a scan.
    virtual void selectItem (int id);
    virtual void setSearchSubfolders (bool shouldSearchSubfolders);
    virtual void setWildcard (const juce::String& pattern);
    virtual juce::String getCurrentPath() const;
    virtual int getCurrentItemId() const;
    // index = id - 1; empty for an index outside the items.
    virtual juce::String getItemPath (int index) const;
    virtual juce::String getItemName (int index) const;
    virtual int getNextItemId() const;
    // Step through the items of the last scan, wrapping around at both ends.
    virtual void selectNextItem();
    virtual void selectPreviousItem();

    // Rebuilds every menu and item list from the root; true when the file at the current path
    // was found.
    bool rescan();
    // Scans one folder (and, recursively, its sub-folders) into the next free menu and returns
    // that menu's index. found is only ever set, never cleared.
    int scanFolder (const juce::String& folderPath, bool topLevel, bool& found);

    // Rescans, shows the tree synchronously and applies the pick.
    void mouseDown (const juce::MouseEvent& event) override;

protected:
    // Runs the menu and applies a pick (listeners notified as the menu rules say). True when an
    // item became current and this component still exists.
    bool showMenuAndApplyPick();
    // Sets the current path and rescans; when the tree holds the file, the current path becomes
    // that item's own path. Otherwise it keeps the path with the platform's separators.
    bool applyCurrentPath (const juce::String& path);
    // The file a current path stands for: the item of that path as written when the tree would
    // list one, else the file at it as a stored path ("\" dividing folders).
    juce::File fileForCurrentPath (const juce::String& path) const;
    bool matchesWildcard (const juce::String& fileName) const;
    // The file name, without extension, of the root's descendant at a path.
    juce::String nameOfPath (const juce::String& path) const;
    // The current path that an item's full path stands for.
    juce::String relativePathOf (const juce::String& itemPath) const;
    juce::File rootFile() const;
    // True when selectItem accepts this id: an item of the last scan.
    bool isSelectableItem (int id) const;

    juce::OwnedArray<juce::PopupMenu> menus_;
    int numMenus_ = 0;
    int nextItemId_ = 1;
    juce::StringArray itemPaths_;
    juce::StringArray itemNames_;
    juce::String rootFolder_;
    juce::String lastNotifiedPath_;
    juce::String currentPath_;
    int currentItemId_ = 0;
    juce::String wildcard_ { "*" };
    bool searchSubfolders_ = true;

private:
    // The menu at this index of the store, growing the store when the tree gained folders
    // since they were counted.
    juce::PopupMenu& menuAt (int index);

    // Full path of the file that the current path stands for, during a scan.
    juce::String currentFile_;

    // Resolved paths of the folders between the root and the one being scanned.
    juce::StringArray foldersBeingScanned_;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MovaraOptionMenuTree)
};
