#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace menutest
{
    /** A scratch folder tree, removed afterwards without following links out of it. */
    struct TempTree
    {
        juce::TemporaryFile holder;
        juce::File root { holder.getFile() };
        TempTree()  { root.createDirectory(); }
        ~TempTree() { root.deleteRecursively (false); }

        juce::File file (const juce::String& relative, const juce::String& text = "x") const
        {
            auto f = root.getChildFile (relative);
            f.getParentDirectory().createDirectory();
            f.replaceWithText (text);
            return f;
        }

        juce::File folder (const juce::String& relative) const
        {
            auto f = root.getChildFile (relative);
            f.createDirectory();
            return f;
        }

        juce::String path (const juce::String& relative) const { return root.getChildFile (relative).getFullPathName(); }
    };

    /** A Unix socket bound at a path (the framework lists it as a folder), closed afterwards. */
    struct SocketFile
    {
        int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);

        explicit SocketFile (const juce::File& file)
        {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::strncpy (address.sun_path, file.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
            EXPECT_EQ (::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0) << file.getFullPathName();
        }
        ~SocketFile() { ::close (fd); }
        JUCE_DECLARE_NON_COPYABLE (SocketFile)
    };

    /** One menu row as the tests compare it. */
    struct Row
    {
        juce::String text;
        int id = 0;
        bool enabled = true, ticked = false, separator = false;
        int subItems = -1;   // items of its sub-menu, -1 for no sub-menu

        bool operator== (const Row& o) const
        {
            return text == o.text && id == o.id && enabled == o.enabled && ticked == o.ticked
                   && separator == o.separator && subItems == o.subItems;
        }
    };

    inline std::ostream& operator<< (std::ostream& os, const Row& r)
    {
        return os << "{\"" << r.text << "\" id " << r.id << (r.enabled ? "" : " disabled") << (r.ticked ? " ticked" : "")
                  << (r.separator ? " separator" : "") << " sub " << r.subItems << "}";
    }

    inline Row sep() { Row r; r.separator = true; return r; }
    inline Row item (const juce::String& text, int id, bool ticked = false) { Row r; r.text = text; r.id = id; r.ticked = ticked; return r; }
    inline Row sub (const juce::String& text, int items)
    {
        Row r; r.text = text; r.subItems = items; r.enabled = items > 0; return r;
    }

    /** The rows of one level of a menu. */
    inline std::vector<Row> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<Row> rows;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& i = it.getItem();
            Row r;
            r.text = i.text;
            r.id = i.itemID;
            r.enabled = i.isEnabled;
            r.ticked = i.isTicked;
            r.separator = i.isSeparator;
            r.subItems = i.subMenu != nullptr ? i.subMenu->getNumItems() : -1;
            rows.push_back (r);
        }
        return rows;
    }

    /** The sub-menu of the row with that text, or null. */
    inline const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem().subMenu.get();
        return nullptr;
    }

    /** The rows an open popup window shows, read from its items' accessibility: the text, with " [x]"
        for a ticked row and " (disabled)" for one that cannot be chosen; "---" for a separator. */
    inline juce::StringArray shownRows (juce::Component& menuWindow)
    {
        juce::StringArray rows;
        for (auto* child : menuWindow.getChildren())
        {
            auto* handler = child->getAccessibilityHandler();
            if (handler == nullptr)
                continue;
            const auto title = handler->getTitle();
            if (title.isEmpty())
                rows.add ("---");
            else
                rows.add (title + (handler->getCurrentState().isChecked() ? " [x]" : "")
                          + (handler->getRole() == juce::AccessibilityRole::ignored ? " (disabled)" : ""));
        }
        return rows;
    }

    /** An array as one line, for comparisons that print readably. */
    inline juce::String lines (const juce::StringArray& a) { return a.joinIntoString (" | "); }
}

