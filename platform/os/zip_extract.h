#pragma once

#include <QString>
#include <QStringList>

// Unpacks ZipFile into Folder with the entries' paths. Entries that would land outside Folder (absolute paths,
// "..") and symbolic links refuse the whole archive before anything is written. False with Error set on any
// failure; Written lists the files and folders made.
bool ExtractZip(const QString& ZipFile, const QString& Folder, QString& Error, QStringList* Written = nullptr);
