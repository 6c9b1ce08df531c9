#include "QvMainMenuHandler.h"
#include "files/ExternalOpener.h"
#include "files/PresetFolderScan.h"

namespace
{
    /** The link button's address: the maker's website as the build gives it (COMPANY_WEBSITE in
        CMakeLists.txt), its manual page for this product and its page for problem reports. */
    juce::URL linkAddress (int index)
    {
        const char* const pages[] = { "/", "/products/qv-tessel-free/manual", "/contact/bug-report" };
        return juce::URL (juce::String (JucePlugin_ManufacturerWebsite).trimCharactersAtEnd ("/") + pages[index]);
    }

    // JUCE's "*.zip" wildcard is case-sensitive on Linux; the test stays exact on purpose.
    bool isPresetArchive (const juce::File& file)
    {
        return file.getFileExtension() == ".zip";
    }

    constexpr int mainMenuColumns = 16;
    constexpr int presetMenuColumns = 8;
}

// The addresses are given at construction: assigning a URL later copies its empty post data through a
// null pointer inside the framework.
QvMainMenuHandler::QvMainMenuHandler()
    : linkButtons { { {}, linkAddress (0) },
                    { {}, linkAddress (1) },
                    { {}, linkAddress (2) } }
{
}

QvMainMenuHandler::~QvMainMenuHandler() = default;

juce::PopupMenu QvMainMenuHandler::buildMainMenu (bool cornerResizerOn)
{
    juce::PopupMenu menu;
    menu.addItem (copyPresetId, "Copy Preset to Clipboard");
    menu.addItem (pastePresetId, "Paste From Clipboard");
    menu.addSeparator();
    menu.addItem (initialiseId, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (choosePresetFolderId, "Set Preset Folder Location");
    menu.addItem (openPresetFolderId, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (cornerResizerId, "Use Corner Resizer", true, cornerResizerOn);

    juce::PopupMenu resize;
    for (int id = firstScaleId; id <= lastScaleId; ++id)
        resize.addItem (id, juce::String ((id - firstScaleId) * 10 + 50) + "%");
    menu.addSubMenu ("Resize", resize);
    menu.addSeparator();
    menu.addItem (resetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitWebSiteId, "Visit QV-Sonics");
    menu.addItem (manualPageId, "Go to Manual Page");
    menu.addItem (bugReportId, "Bug Report");
    menu.addSeparator();
    menu.addItem (aboutId, "About");
    return menu;
}

juce::PopupMenu QvMainMenuHandler::buildPresetMenu (const juce::String& folder, const juce::String& currentPath)
{
    presetFileList.clear();
    juce::PopupMenu menu;
    buildPresetFolderMenu (menu, folder, currentPath);
    return menu;
}

void QvMainMenuHandler::addPresetItems (juce::PopupMenu& menu, const juce::Array<juce::File>& files,
                                        const juce::String& currentPath)
{
    for (const auto& file : files)
    {
        const auto path = file.getFullPathName();
        presetFileList.add (path);
        menu.addItem (presetFileList.size(), file.getFileNameWithoutExtension(), true,
                      path.equalsIgnoreCase (currentPath));
    }
}

void QvMainMenuHandler::buildPresetFolderMenu (juce::PopupMenu& menu, const juce::String& folder,
                                               const juce::String& currentPath)
{
    // A relative folder text names no folder: it would resolve against whatever the host's working
    // directory happens to be.
    if (! juce::File::isAbsolutePath (folder))
        return;

    const juce::File root (folder);

    // One budget of file entries for the whole menu, so a huge tree cannot stall the editor.
    int filesSeen = 0;
    const auto findArchives = [&filesSeen] (const juce::File& dir, bool includeHidden)
    {
        PresetFolderScan::Limits limits;
        limits.maxEntries = juce::jmax (0, maxPresetFiles - filesSeen);
        auto files = PresetFolderScan::findFiles (dir, [&filesSeen] (const juce::File& f)
                                                  {
                                                      ++filesSeen;
                                                      return isPresetArchive (f);
                                                  },
                                                  includeHidden, limits);
        PresetFolderScan::sortByPathIgnoringCase (files);
        return files;
    };

    auto subFolders = PresetFolderScan::findSubFolders (root);
    PresetFolderScan::sortByPathIgnoringCase (subFolders);

    // Nested folders sit side by side at the top level, each under its own name; one without archives
    // shows as a disabled entry.
    for (const auto& subFolder : subFolders)
    {
        juce::PopupMenu subMenu;
        addPresetItems (subMenu, findArchives (subFolder, true), currentPath);
        menu.addSubMenu (subFolder.getFileName(), subMenu);
    }

    addPresetItems (menu, findArchives (root, false), currentPath);
}

juce::String QvMainMenuHandler::getPresetFileForId (int id) const
{
    if (id < 1 || id > presetFileList.size())
        return {};

    const auto& path = presetFileList.getReference (id - 1);
    if (! juce::File::isAbsolutePath (path))
        return {};
    const juce::File file (path);
    return file.existsAsFile() ? path : juce::String();
}

int QvMainMenuHandler::stepPresetIndex (bool next, const juce::String& currentPath, const juce::String& folder)
{
    buildPresetMenu (folder, currentPath);
    const int n = presetFileList.size();

    if (currentPath.isEmpty())
        return next ? 1 : n;
    if (n == 0)
        return 0;

    const int i = presetFileList.indexOf (currentPath);   // exact, case-sensitive
    if (i < 0)
        return 1;
    if (next)
        return i == n - 1 ? 1 : i + 2;
    return i == 0 ? n : i;
}

juce::PopupMenu::Options QvMainMenuHandler::popupOptions (juce::Component& parent, juce::Component* button, int maxColumns)
{
    const float width = (float) parent.getWidth();
    auto options = juce::PopupMenu::Options()
                       .withParentComponent (&parent)
                       .withMinimumWidth ((int) (0.2f * width))
                       .withStandardItemHeight ((int) (0.024f * width))
                       .withMaximumNumColumns (maxColumns);

    if (button != nullptr)
        return options.withTargetComponent (button).withTargetScreenArea (button->getScreenBounds());
    return options.withMousePosition();
}

void QvMainMenuHandler::showPopup (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                   juce::Component& parent, ResultCallback onResult)
{
    // JUCE shows no window for an empty menu and never calls back: answer it as dismissed.
    if (menu.getNumItems() == 0)
    {
        if (onResult != nullptr)
            onResult (0);
        return;
    }

    menu.showMenuAsync (options, [safeParent = juce::Component::SafePointer<juce::Component> (&parent),
                                  done = std::move (onResult)] (int result)
                        {
                            if (safeParent != nullptr && done != nullptr)
                                done (result);
                        });
}

void QvMainMenuHandler::runMainMenu (juce::Component& parent, juce::Component* button, bool cornerResizerOn,
                                     ResultCallback onResult)
{
    showPopup (buildMainMenu (cornerResizerOn), popupOptions (parent, button, mainMenuColumns), parent, std::move (onResult));
}

juce::String QvMainMenuHandler::noPresetsText (const juce::String& folder)
{
    const bool isFolder = juce::File::isAbsolutePath (folder) && PresetFolderScan::isFolder (juce::File (folder));
    return (isFolder ? "The preset folder holds no presets yet: " : "The preset folder was not found: ") + folder;
}

void QvMainMenuHandler::runPresetMenu (juce::Component& parent, juce::Component* button, const juce::String& folder,
                                       const juce::String& currentPath, ResultCallback onResult)
{
    lastPopupResult = 0;
    auto menu = buildPresetMenu (folder, currentPath);
    if (presetFileList.isEmpty())
    {
        // A click on the preset name always answers: with nothing to pick, the menu says why.
        juce::PopupMenu withLine;
        withLine.addItem (noPresetsItemId, noPresetsText (folder), false);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            withLine.addItem (it.getItem());
        menu = std::move (withLine);
    }
    // Called only while parent, which owns this handler, is alive.
    showPopup (std::move (menu), popupOptions (parent, button, presetMenuColumns), parent,
               [this, done = std::move (onResult)] (int result)
               {
                   lastPopupResult = result;
                   if (done != nullptr)
                       done (result);
               });
}

bool QvMainMenuHandler::openLink (int index) const
{
    if (index < 0 || index >= 3)
        return false;
    return ExternalOpener::open (linkButtons[index].getURL().toString (false));
}
