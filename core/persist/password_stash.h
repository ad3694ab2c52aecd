#pragma once

// Every password an object holds (its own and those of the objects, lists and collections below it), taken out
// before a file is saved without passwords and put back afterwards, so the file holds none of them.

#include <QString>
#include <vector>

class TPersistent;
class TPropInfo;

class TPasswordStash {
public:
    TPasswordStash() = default;
    TPasswordStash(const TPasswordStash&) = delete;
    TPasswordStash& operator=(const TPasswordStash&) = delete;
    // Puts back whatever is still taken.
    ~TPasswordStash() { Restore(); }

    // Empties every stored text property whose name contains "password", in Root and below.
    void Take(TPersistent* Root);
    void Restore();
    int Count() const { return int(FEntries.size()); }

private:
    struct TEntry {
        TPersistent* Obj;
        const TPropInfo* Prop;
        QString Value;
    };
    std::vector<TEntry> FEntries;
};
