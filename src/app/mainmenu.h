#pragma once

#include "command.h"

class CommandRegistry;
class QMenu;
class QMenuBar;
class QWidget;

// Builds the main window's menu bar: every menu, submenu and item with its object name,
// caption, access key and shortcut, in order. Items are QActions (submenus are QMenus whose
// menuAction carries the same name), each bound to its command in the registry.
void buildMainMenu(QMenuBar *menuBar, CommandRegistry &commands);

// Builds the right-button menu of the script (mnuPopup1), which never shows in the menu bar.
QMenu *buildPopupMenu(QWidget *parent, CommandRegistry &commands);

// The menu bar's menu (built by buildMainMenu, in the order of Menu).
QMenu *topMenu(const QMenuBar *menuBar, Menu menu);
