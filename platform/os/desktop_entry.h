#pragma once

// Menu entries of the desktop: freedesktop.org ".desktop" files in the user's applications folder.

#include <QString>

struct TDesktopEntry {
    QString Name;
    QString Comment;
    QString Exec; // the program's full path; quoted when written
    QString Path; // working folder
};

// The user's applications folder with a trailing "/" (XDG_DATA_HOME/applications).
QString ApplicationsFolder();

// Writes the entry to FileName through a temporary file; false with Error set on any failure.
bool WriteDesktopEntry(const QString& FileName, const TDesktopEntry& Entry, QString& Error);
