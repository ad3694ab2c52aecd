/*
 * Holds the look of the view and compare windows as lists of layouts, where an entry belongs to a
 * project through its LayoutID and the entry with ID -1 is the default. A caller asks a list for a
 * project's layout and gets the stored one, or a new one that starts from the default.
 * TLayoutListOps holds that logic once for both layout classes, and the two list classes wrap it
 * with their own types. TSystemLayoutCfg owns the two lists and moves them to and from the file.
 */
#pragma once

// Compare and view layouts of each project, with one default layout of each kind, kept in the layout file.

#include "core/meta/base_collection.h"
#include "core/settings/settings_types.h"

// Item of TViewLayouts. TLayoutListOps needs LayoutID, IsNew, Assign and RevertToFactoryDefault
// from it, so those names must match the ones in TCompareLayout.
class TViewLayout : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TViewLayout)
    Q_PROPERTY(int LayoutID MEMBER LayoutID)
    Q_PROPERTY(QString DetailTabOrder MEMBER DetailTabOrder)
    Q_PROPERTY(QString SearchOptions MEMBER SearchOptions)
    Q_PROPERTY(QString ReplaceOptions MEMBER ReplaceOptions)
    Q_PROPERTY(int FilterRows MEMBER FilterRows)
    Q_PROPERTY(bool ActiveRowFilter MEMBER ActiveRowFilter)
    Q_PROPERTY(int TreeLeft MEMBER TreeLeft)
    Q_PROPERTY(bool ShowLineNums MEMBER ShowLineNums)
    Q_PROPERTY(int SQLFontSize MEMBER SQLFontSize)
    Q_PROPERTY(int SplitHeight MEMBER SplitHeight)
    Q_PROPERTY(int GridSplitHeight MEMBER GridSplitHeight)
    Q_PROPERTY(bool AutoSave MEMBER AutoSave)
    Q_PROPERTY(bool SpecialChars MEMBER SpecialChars)
    Q_PROPERTY(bool AppendClip MEMBER AppendClip)
    Q_PROPERTY(bool IncHead MEMBER IncHead)

public:
    TViewLayout();

    // The project's ID, or -1 for the default layout. A freshly built layout also carries -1 until
    // GetProjectLayout gives it its own ID.
    int LayoutID = -1;
    QString DetailTabOrder;
    QString SearchOptions;
    QString ReplaceOptions;
    int FilterRows = 0;
    bool ActiveRowFilter = false;
    int TreeLeft = 0;
    bool ShowLineNums = false;
    int SQLFontSize = 0;
    int SplitHeight = 0;
    int GridSplitHeight = 0;
    bool AutoSave = false;
    bool SpecialChars = false;
    bool AppendClip = false;
    bool IncHead = false;
    // Run-time state, not a published property: GetProjectLayout sets it to true on a layout it
    // has just added and to false on one it found.
    bool IsNew = false;

    void RevertToFactoryDefault();
    void Assign(const TPersistent* Source) override;
};

// Item of TCompareLayouts. The zero and false values below last only until the constructor applies
// the factory default, and they remain for the members which that default does not set.
class TCompareLayout : public TCollectionItem {
    Q_GADGET
    ZELVO_CLASS(TCompareLayout)
    Q_PROPERTY(int LayoutID MEMBER LayoutID)
    Q_PROPERTY(QString ColumnsOrder MEMBER ColumnsOrder)
    Q_PROPERTY(QString ColumnsAlign MEMBER ColumnsAlign)
    Q_PROPERTY(QString ColumnsWidths MEMBER ColumnsWidths)
    Q_PROPERTY(int TopHeight MEMBER TopHeight)
    Q_PROPERTY(bool ExpandAll MEMBER ExpandAll)
    Q_PROPERTY(SettingsTypes::TGroupStyle GroupStyle MEMBER GroupStyle)
    Q_PROPERTY(int ServerType MEMBER ServerType)
    Q_PROPERTY(QString TabsOrder MEMBER TabsOrder)
    Q_PROPERTY(bool ShowExtDetail MEMBER ShowExtDetail)
    Q_PROPERTY(bool ShowLineNums MEMBER ShowLineNums)
    Q_PROPERTY(bool ShowDiffsOnly MEMBER ShowDiffsOnly)
    Q_PROPERTY(bool ShowGraphic MEMBER ShowGraphic)
    Q_PROPERTY(int FontSize MEMBER FontSize)
    Q_PROPERTY(bool ShowWithMouseOver MEMBER ShowWithMouseOver)
    Q_PROPERTY(int SplitHeight MEMBER SplitHeight)
    Q_PROPERTY(int ResultsSort MEMBER ResultsSort)
    Q_PROPERTY(bool AutoSave MEMBER AutoSave)
    Q_PROPERTY(bool SaveSort MEMBER SaveSort)
    Q_PROPERTY(QString ActiveExpand MEMBER ActiveExpand)
    Q_PROPERTY(bool ShowModDate MEMBER ShowModDate)
    Q_PROPERTY(bool ShowSpecialChars MEMBER ShowSpecialChars)
    Q_PROPERTY(bool HideTitle MEMBER HideTitle)
    Q_PROPERTY(int ScriptSplitHeight MEMBER ScriptSplitHeight)
    Q_PROPERTY(int ScriptSubSplit MEMBER ScriptSubSplit)
    Q_PROPERTY(bool KeepHighlight MEMBER KeepHighlight)
    Q_PROPERTY(QString DCOptions MEMBER DCOptions)

public:
    TCompareLayout();

    int LayoutID = -1;
    QString ColumnsOrder;
    QString ColumnsAlign;
    QString ColumnsWidths;
    int TopHeight = 0;
    bool ExpandAll = false;
    TGroupStyle GroupStyle = gsNone;
    int ServerType = 0;
    QString TabsOrder;
    bool ShowExtDetail = false;
    bool ShowLineNums = false;
    bool ShowDiffsOnly = false;
    bool ShowGraphic = false;
    int FontSize = 0;
    bool ShowWithMouseOver = false;
    int SplitHeight = 0;
    int ResultsSort = 0;
    bool AutoSave = false;
    bool SaveSort = false;
    QString ActiveExpand;
    bool ShowModDate = false;
    bool ShowSpecialChars = false;
    bool HideTitle = false;
    int ScriptSplitHeight = 0;
    int ScriptSubSplit = 0;
    bool KeepHighlight = false;
    // One character for each switch, "1" for on. Switch 1 is the first character, so "100" has
    // just that one on.
    QString DCOptions = QStringLiteral("000");
    // Starts as true, unlike in TViewLayout, so a layout counts as new until GetProjectLayout
    // finds it in the list.
    bool IsNew = true;

    void RevertToFactoryDefault();
    void RevertToV6Look();
    void RevertToV5Look();
    // Switches 1 to 3 of the data compare view; other positions read off and are not written.
    bool GetDCOption(int Index) const;
    void SetDCOption(int Index, bool Value);
    void Assign(const TPersistent* Source) override;
};

// The operations both layout lists share, over their own layout class L.
template <class L> class TLayoutListOps {
public:
    // Linear search that returns the first match, so with duplicate IDs the earlier entry wins.
    // Null when there is none; the list keeps ownership of the result.
    static L* FindLayout(const TCollection* List, int ID) {
        for (int I = 0; I < List->Count(); ++I)
            if (List->Item<L>(I)->LayoutID == ID) return List->Item<L>(I);
        return nullptr;
    }
    // Matches by LayoutID and not by address, so a copy held outside the list finds its entry too.
    // Null or an unknown ID gives -1.
    static int FindLayoutIndex(const TCollection* List, const L* ALayout) {
        if (!ALayout) return -1;
        for (int I = 0; I < List->Count(); ++I)
            if (List->Item<L>(I)->LayoutID == ALayout->LayoutID) return I;
        return -1;
    }
    // Does not return null: an ID without a layout gets one added. The list owns the result, so
    // callers must not delete it.
    static L* GetProjectLayout(TCollection* List, int ID) {
        if (L* Found = FindLayout(List, ID)) {
            Found->IsNew = false;
            return Found;
        }
        auto* Layout = static_cast<L*>(List->Add());
        // The new item still has ID -1 here. With a default earlier in the list, its look is
        // copied. Without one, the search finds the new item itself and nothing is copied, so it
        // keeps the factory values from its constructor.
        RevertToDefault(List, List->Count() - 1);
        Layout->IsNew = true;
        Layout->LayoutID = ID;
        return Layout;
    }
    // Copies the look of the entry at Index into the default entry, which leaves the source with
    // its own project. An index outside the list does nothing.
    static void MakeAsDefault(TCollection* List, int Index) {
        if (Index < 0 || Index >= List->Count()) return;
        L* Default = FindLayout(List, -1);
        // The first call creates the default: with IDs 7 and 9 and Index 1, a third entry is
        // added, takes the look of 9 and has ID -1.
        if (!Default) {
            Default = static_cast<L*>(List->Add());
            Default->LayoutID = -1;
        }
        // The default may itself be the entry at Index. Copying a compare layout onto itself would
        // flip the sign of its ResultsSort.
        if (Default != List->Item<L>(Index)) Default->Assign(List->Item<L>(Index));
        Default->LayoutID = -1;
    }
    // Gives the entry at Index the default's look, or the factory look when the list has no
    // default. Its LayoutID survives both ways.
    static void RevertToDefault(TCollection* List, int Index) {
        if (Index < 0 || Index >= List->Count()) return;
        L* Layout = List->Item<L>(Index);
        L* Default = FindLayout(List, -1);
        // If the entry is the default itself, neither branch runs and it stays as it is.
        if (Default && Default != Layout)
            Layout->Assign(Default);
        else if (!Default)
            Layout->RevertToFactoryDefault();
    }
};

class TViewLayouts : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TViewLayouts)

public:
    // The item class given here is what Add creates; the casts in Add and GetItem rely on it.
    TViewLayouts() : TBaseCollection(TViewLayout::StaticClass()) {}

    int CurrentServerType = 0;

    TViewLayout* GetItem(int Index) const { return Item<TViewLayout>(Index); }
    TViewLayout* Add() { return static_cast<TViewLayout*>(TBaseCollection::Add()); }
    TViewLayout* FindLayout(int ID) const { return TLayoutListOps<TViewLayout>::FindLayout(this, ID); }
    int FindLayoutIndex(const TViewLayout* ALayout) const {
        return TLayoutListOps<TViewLayout>::FindLayoutIndex(this, ALayout);
    }
    TViewLayout* GetProjectLayout(int ID) { return TLayoutListOps<TViewLayout>::GetProjectLayout(this, ID); }
    void MakeAsDefault(int Index) { TLayoutListOps<TViewLayout>::MakeAsDefault(this, Index); }
    void RevertToDefault(int Index) { TLayoutListOps<TViewLayout>::RevertToDefault(this, Index); }
};

class TCompareLayouts : public TBaseCollection {
    Q_GADGET
    ZELVO_CLASS(TCompareLayouts)

public:
    // As in TViewLayouts, this class must agree with the casts below.
    TCompareLayouts() : TBaseCollection(TCompareLayout::StaticClass()) {}

    int CurrentServerType = 0;

    TCompareLayout* GetItem(int Index) const { return Item<TCompareLayout>(Index); }
    TCompareLayout* Add() { return static_cast<TCompareLayout*>(TBaseCollection::Add()); }
    TCompareLayout* FindLayout(int ID) const { return TLayoutListOps<TCompareLayout>::FindLayout(this, ID); }
    int FindLayoutIndex(const TCompareLayout* ALayout) const {
        return TLayoutListOps<TCompareLayout>::FindLayoutIndex(this, ALayout);
    }
    TCompareLayout* GetProjectLayout(int ID) { return TLayoutListOps<TCompareLayout>::GetProjectLayout(this, ID); }
    void MakeAsDefault(int Index) { TLayoutListOps<TCompareLayout>::MakeAsDefault(this, Index); }
    void RevertToDefault(int Index) { TLayoutListOps<TCompareLayout>::RevertToDefault(this, Index); }
};

// Root object of the layout file. The two lists are published without a setter, so reading fills
// the existing lists and does not replace them.
class TSystemLayoutCfg : public TPersistent {
    Q_GADGET
    ZELVO_CLASS(TSystemLayoutCfg)
    Q_PROPERTY(QString Version MEMBER Version)
    Q_PROPERTY(TCompareLayouts* CompareLayoutsList READ CompareLayoutsList)
    Q_PROPERTY(TViewLayouts* ViewLayouts READ ViewLayouts)

public:
    TSystemLayoutCfg();
    ~TSystemLayoutCfg() override;

    QString Version = QStringLiteral("1.0");

    // Both getters lend a pointer that stays valid as long as this object lives; callers must not
    // delete it.
    TCompareLayouts* CompareLayoutsList() const { return FCompareLayouts.get(); }
    TViewLayouts* ViewLayouts() const { return FViewLayouts.get(); }

    // A missing file changes nothing and answers true; a damaged one answers false with Error saying why, and the
    // lists keep what they held.
    bool Load(const QString& Filename, QString* Error = nullptr);
    // False when writing failed (no file is written then).
    bool Save(const QString& Filename) const;
    // Takes either kind of layout and picks the list by its class; an object of another class is
    // ignored.
    void MakeLayoutDefault(const TPersistent* Layout);

private:
    // Created in the constructor and not replaced afterwards, so the getters do not return null.
    std::unique_ptr<TCompareLayouts> FCompareLayouts;
    std::unique_ptr<TViewLayouts> FViewLayouts;
};
