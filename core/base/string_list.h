#pragma once

#include <QString>
#include <QStringList>

enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of lines that can keep itself sorted. The base compares with the A-to-Z case rule
// (or exactly when CaseSensitive); subclasses change the rule through CompareStrings.
class TStringList {
public:
    TStringList() = default;
    virtual ~TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;

    int Count() const { return int(FItems.size()); }
    const QString& Strings(int index) const { return FItems.at(index); }
    const QString& operator[](int index) const { return FItems.at(index); }
    // Replacing a line of a sorted list is refused (as it would break the order).
    void Put(int index, const QString& s);
    const QStringList& Lines() const { return FItems; }

    // Sorted lists insert in order and apply Duplicates; returns the index of the line.
    int Add(const QString& s);
    void AddStrings(const QStringList& lines);
    void Insert(int index, const QString& s);
    void Delete(int index) { FItems.removeAt(index); }
    void Clear() { FItems.clear(); }

    int IndexOf(const QString& s) const;
    // Binary search of a sorted list: true when found; index is the match or the insertion point.
    bool Find(const QString& s, int& index) const;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }
    void Sort();

    // Lines joined by CR LF, each line followed by one.
    QString Text() const;

protected:
    virtual int CompareStrings(const QString& a, const QString& b) const;

private:
    QStringList FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

// Sorts, finds and looks up by the user's locale.
class TStringListEx : public TStringList {
protected:
    int CompareStrings(const QString& a, const QString& b) const override;
};
