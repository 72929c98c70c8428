#include "editor/presets/MovaraOptionMenuTree.h"

#include "editor/presets/FileNameComparator.h"
#include "editor/presets/PresetFileAccess.h"
#include "engine/folders/MovaraChildFiles.h"
#include "engine/folders/MovaraFolders.h"

namespace
{
void sortByName (juce::Array<juce::File>& files)
{
    if (files.size() > 1)
    {
        FileNameComparator comparator;
        files.sort (comparator);
    }
}
}

MovaraOptionMenuTree::MovaraOptionMenuTree (const juce::String& name)
    : juce::Label (name, {}),
      rootFolder_ (MovaraFolders::userDocuments().getFullPathName())
{
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    setEditable (false, false, false);
}

MovaraOptionMenuTree::~MovaraOptionMenuTree()
{
    // A menu still open would otherwise hand its result to a label that is gone.
    juce::PopupMenu::dismissAllActiveMenus();
    menus_.clear();
}

void MovaraOptionMenuTree::setRootFolder (const juce::String& path)
{
    const auto converted = MovaraChildFiles::withPlatformSeparators (path);
    const auto root = PresetFileAccess::fileFromFullPath (converted);

    // Item paths are built from the root's normalised form; a stored root with a trailing
    // separator would no longer be their prefix.
    rootFolder_ = root != juce::File() ? root.getFullPathName() : converted;
}

void MovaraOptionMenuTree::setCurrentPath (const juce::String& path)
{
    if (applyCurrentPath (path))
        setText (itemNames_[currentItemId_ - 1], juce::dontSendNotification);
    else
        setText (nameOfPath (path), juce::dontSendNotification);
}

bool MovaraOptionMenuTree::applyCurrentPath (const juce::String& path)
{
    // The path as passed is matched first (it may be an item's own path, whose names hold "\");
    // the rescan then stores the path of the item it found.
    currentPath_ = path;

    if (rescan())
        return true;

    currentPath_ = MovaraChildFiles::withPlatformSeparators (path);
    return false;
}

juce::File MovaraOptionMenuTree::fileForCurrentPath (const juce::String& path) const
{
    // An item's own path is used as it is, also when its names hold "\"; any other path is a
    // stored one, whose "\" may divide folders.
    const auto asListed = MovaraChildFiles::descendantOf (rootFile(), path);

    if (asListed.existsAsFile() && matchesWildcard (asListed.getFileName()))
        return asListed;

    return MovaraChildFiles::atStoredPath (rootFile(), path);
}

bool MovaraOptionMenuTree::matchesWildcard (const juce::String& fileName) const
{
    for (const auto& pattern : juce::StringArray::fromTokens (wildcard_, ";,", "\"\'"))
        if (fileName.matchesWildcard (pattern.trim(), ! juce::File::areFileNamesCaseSensitive()))
            return true;

    return false;
}

juce::String MovaraOptionMenuTree::nameOfPath (const juce::String& path) const
{
    return fileForCurrentPath (path).getFileNameWithoutExtension();
}

void MovaraOptionMenuTree::selectItem (int id)
{
    if (! isSelectableItem (id))
        return;

    currentItemId_ = id;
    currentPath_ = relativePathOf (itemPaths_[id - 1]);
    setText (itemNames_[id - 1], juce::dontSendNotification);
}

void MovaraOptionMenuTree::setSearchSubfolders (bool shouldSearchSubfolders) { searchSubfolders_ = shouldSearchSubfolders; }
void MovaraOptionMenuTree::setWildcard (const juce::String& pattern) { wildcard_ = pattern; }
juce::String MovaraOptionMenuTree::getCurrentPath() const { return currentPath_; }
int MovaraOptionMenuTree::getCurrentItemId() const { return currentItemId_; }
juce::String MovaraOptionMenuTree::getItemPath (int index) const { return itemPaths_[index]; }
juce::String MovaraOptionMenuTree::getItemName (int index) const { return itemNames_[index]; }
int MovaraOptionMenuTree::getNextItemId() const { return nextItemId_; }

void MovaraOptionMenuTree::selectNextItem()
{
    selectItem (currentItemId_ < nextItemId_ - 1 ? currentItemId_ + 1 : 1);
}

void MovaraOptionMenuTree::selectPreviousItem()
{
    selectItem (currentItemId_ > 1 ? currentItemId_ - 1 : nextItemId_ - 1);
}

bool MovaraOptionMenuTree::rescan()
{
    currentFile_ = fileForCurrentPath (currentPath_).getFullPathName();

    bool found = false;
    scanFolder (rootFolder_, true, found);

    if (found)
        currentPath_ = relativePathOf (itemPaths_[currentItemId_ - 1]);

    return found;
}

int MovaraOptionMenuTree::scanFolder (const juce::String& folderPath, bool topLevel, bool& found)
{
    const auto folder = PresetFileAccess::fileFromFullPath (folderPath);
    const bool readable = folder.isDirectory();

    if (topLevel)
    {
        itemPaths_.clear();
        itemNames_.clear();
        numMenus_ = 0;
        nextItemId_ = 1;
        foldersBeingScanned_.clear();
        menus_.clear();

        // The count only sizes the store up front: menuAt grows it when the tree gains folders
        // between the count and the scan.
        int count = 0;

        if (searchSubfolders_ && readable)
            for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findDirectories,
                                                                    juce::File::FollowSymlinks::noCycles))
                if (! entry.getFile().getFileName().containsOnly ("."))
                    ++count;

        for (int i = 0; i <= count; ++i)
            menus_.add (new juce::PopupMenu());
    }

    const auto canonicalFolder = PresetFileAccess::canonicalFile (folder).getFullPathName();
    foldersBeingScanned_.add (canonicalFolder);

    if (searchSubfolders_ && readable)
    {
        auto subFolders = folder.findChildFiles (juce::File::findDirectories, false, "*");
        subFolders.removeIf ([this] (const juce::File& f) {
            // A link back to a folder being scanned would make the walk endless.
            return f.getFileName().containsOnly (".")
                   || foldersBeingScanned_.contains (PresetFileAccess::canonicalFile (f).getFullPathName());
        });
        sortByName (subFolders);

        juce::Array<int> subMenuIndices;

        for (const auto& subFolder : subFolders)
            subMenuIndices.add (scanFolder (MovaraChildFiles::childOf (folder, subFolder.getFileName()).getFullPathName(), false, found));

        for (int i = 0; i < subFolders.size(); ++i)
            menuAt (numMenus_).addSubMenu (subFolders.getReference (i).getFileName(), menuAt (subMenuIndices[i]));
    }

    auto files = readable ? folder.findChildFiles (juce::File::findFiles, false, wildcard_) : juce::Array<juce::File>();
    sortByName (files);

    auto& menu = menuAt (numMenus_);

    for (const auto& file : files)
    {
        const bool isCurrent = file.getFullPathName() == currentFile_;

        if (isCurrent)
        {
            found = true;
            currentItemId_ = nextItemId_;
        }

        menu.addItem (nextItemId_, file.getFileName(), true, isCurrent);
        itemPaths_.add (file.getFullPathName());
        itemNames_.add (file.getFileNameWithoutExtension());
        ++nextItemId_;
    }

    foldersBeingScanned_.removeString (canonicalFolder);
    return numMenus_++;
}

void MovaraOptionMenuTree::mouseDown (const juce::MouseEvent&)
{
    showMenuAndApplyPick();
}

bool MovaraOptionMenuTree::showMenuAndApplyPick()
{
    rescan();

    if (numMenus_ <= 0)
        return false;

    // The open menu works on its own copy: the editor's timer keeps running in the modal loop
    // and may rescan, which rebuilds menus_.
    juce::PopupMenu rootMenu (*menus_[numMenus_ - 1]);
    const juce::Component::SafePointer<MovaraOptionMenuTree> self (this);

    const int result = rootMenu.showMenu (juce::PopupMenu::Options().withTargetComponent (this).withStandardItemHeight (20));

    // The label may have been deleted while the menu was open, and a rescan in the meantime may
    // have left fewer items than the menu showed.
    if (self == nullptr || result <= 0 || result > itemPaths_.size())
        return false;

    currentItemId_ = result;
    currentPath_ = relativePathOf (itemPaths_[result - 1]);

    if (currentPath_ != lastNotifiedPath_)
    {
        // Listeners run while the label still shows the old name.
        callChangeListeners();

        if (self == nullptr)
            return false;

        lastNotifiedPath_ = currentPath_;
        setText (itemNames_[currentItemId_ - 1], juce::dontSendNotification);
    }
    else
    {
        // Re-picking the notified item tells the listeners only when the shown name changes.
        setText (itemNames_[currentItemId_ - 1], juce::sendNotification);

        if (self == nullptr)
            return false;
    }

    return true;
}

juce::String MovaraOptionMenuTree::relativePathOf (const juce::String& itemPath) const
{
    const auto prefix = rootFolder_ + juce::File::getSeparatorString();

    // Items always lie below the root; removing only the leading root keeps a sub-path that
    // happens to repeat the root's text intact.
    if (rootFolder_.isNotEmpty() && itemPath.startsWith (prefix))
        return itemPath.substring (prefix.length());

    return itemPath.replace (rootFolder_, {}).substring (1);
}

bool MovaraOptionMenuTree::isSelectableItem (int id) const
{
    return id >= 1 && id <= nextItemId_ - 1 && ! itemPaths_.isEmpty() && itemPaths_[0].isNotEmpty();
}

juce::File MovaraOptionMenuTree::rootFile() const
{
    return PresetFileAccess::fileFromFullPath (rootFolder_);
}

juce::PopupMenu& MovaraOptionMenuTree::menuAt (int index)
{
    while (menus_.size() <= index)
        menus_.add (new juce::PopupMenu());

    return *menus_[index];
}
