#pragma once

#include <QIcon>

// The clipboard enhancer's own icon, for the tray and the options window.
QIcon quilletIcon();
