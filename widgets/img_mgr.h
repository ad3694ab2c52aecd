#pragma once

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSize>
#include <QString>

// A list of same-sized pictures referred to by index.
class TImageList {
public:
    TImageList() = default;
    TImageList(const QString& Name, const QSize& Size) : FName(Name), FSize(Size) {}
    QString Name() const { return FName; }
    QSize Size() const { return FSize; }
    int Count() const { return int(FImages.size()); }
    bool IsValid(int Index) const { return Index >= 0 && Index < Count(); }
    // A null picture for an index outside the list.
    QPixmap Image(int Index) const { return IsValid(Index) ? FImages.at(Index) : QPixmap(); }
    int Add(const QPixmap& Picture);

private:
    QString FName;
    QSize FSize;
    QList<QPixmap> FImages;
};

// The shared image store the program entry creates: named lists and named single pictures, all drawn by the program
// itself. Main thread only.
class TfImgMgr {
public:
    TfImgMgr();
    // The store of the running program; created on first use.
    static TfImgMgr& Instance();

    // "plSmall" (16 px tool pictures: 0 close, 1 refresh, 2 settings, 3 help, 4 feedback), "piObjList16".
    const TImageList* List(const QString& Name) const;
    // "HTMBCHK05" ticked, "HTMBCHK06" empty, "HTMBCHK07" grey, "HTMBCHK08" grey and ticked box; "Close" the tab
    // close picture. A null picture for other names.
    QPixmap Picture(const QString& Name) const;

    TImageList plSmall;
    TImageList piObjList16;

private:
    QMap<QString, QPixmap> FPictures;
};
