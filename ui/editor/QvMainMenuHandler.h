#pragma once

/** The editor's main-menu side: the menus, links and preset-list state the editor's commands use.
    Holds nothing yet. */
class QvMainMenuHandler
{
public:
    virtual ~QvMainMenuHandler() = default;
};
