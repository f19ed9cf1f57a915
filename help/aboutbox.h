#pragma once

#include <QDialog>

// "Over": the program's name, version, copyright and contact lines.
class TAboutBox : public QDialog
{
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};
