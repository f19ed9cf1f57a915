#pragma once

#include <QString>

// Asks the desktop to open a file of the working directory with its default action.
class Desktop
{
public:
    virtual ~Desktop() = default;
    // Returns at once; reports nothing, also when the file is missing.
    virtual void open(const QString &fileName) = 0;
};
