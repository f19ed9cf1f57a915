#pragma once

#include "platform/desktop.h"

// Desktop on QDesktopServices: the file goes to the desktop's opener as a file URL
// argument, never through a shell.
class QtDesktop : public Desktop
{
public:
    void open(const QString &fileName) override;
};
