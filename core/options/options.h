#pragma once

#include "core/options/base_options.h"
#include "core/options/compare_options.h"
#include "core/options/data_compare_options.h"
#include "core/options/data_export_options.h"
#include "core/options/data_map_options.h"
#include "core/options/data_script_options.h"
#include "core/options/load_options.h"
#include "core/options/script_options.h"
#include "core/options/table_options.h"
#include "core/options/view_options.h"

#include <memory>

// The option set of one project: the option objects of its task and server pair.
class TOptions : public TBaseOptions {
    Q_GADGET
    ZELVO_CLASS(TOptions)
    // The kind comes first: reading it creates the option objects that the following elements fill.
    Q_PROPERTY(OptionTypes::TOptionsType OptionsType READ OptionsType WRITE WriteOptionsType)
    Q_PROPERTY(TBaseLoadOptions* LoadOptions READ LoadOptions)
    Q_PROPERTY(TBaseTableOptions* TableOptions READ ReadTableOptions)
    Q_PROPERTY(TBaseCompareOptions* CompareOptions READ ReadCompareOptions)
    Q_PROPERTY(TBaseViewOptions* DisplayOptions READ DisplayOptions)
    Q_PROPERTY(TScriptOptions* ScriptOptions READ ReadScriptOptions)
    Q_PROPERTY(TBaseDataMapOptions* DataMapOptions READ DataMapOptions)
    Q_PROPERTY(TBaseDataCompareOptions* DataCompareOptions READ ReadDataCompareOptions)
    Q_PROPERTY(TBaseDataScriptOptions* DataScriptOptions READ ReadDataScriptOptions)
    Q_PROPERTY(TBaseDataExportOptions* DataExportOptions READ DataExportOptions)

public:
    TOptions();
    ~TOptions() override;

    TOptionsType OptionsType() const { return FOptionsType; }
    // Throws away every option object and creates those of the kind; otNone and kinds from 19 on throw.
    void WriteOptionsType(TOptionsType Value);

    TBaseLoadOptions* LoadOptions() const { return FLoadOptions.get(); }
    // The internal set when UseInternalTableOptions is on; receives the set's Azure flags.
    TBaseTableOptions* ReadTableOptions() const;
    TBaseCompareOptions* ReadCompareOptions() const;
    TBaseViewOptions* DisplayOptions() const { return FDisplayOptions.get(); }
    TScriptOptions* ReadScriptOptions() const;
    TBaseDataMapOptions* DataMapOptions() const { return FDataMapOptions.get(); }
    TBaseDataCompareOptions* ReadDataCompareOptions() const { return FDataCompareOptions.get(); }
    TBaseDataScriptOptions* ReadDataScriptOptions() const { return FDataScriptOptions.get(); }
    TBaseDataExportOptions* DataExportOptions() const { return FDataExportOptions.get(); }

    TScriptOptions* InternalScriptOptions() const { return FInternalScriptOptions.get(); }
    TBaseTableOptions* InternalTableOptions() const { return FInternalTableOptions.get(); }
    TBaseCompareOptions* InternalCompareOptions() const { return FInternalCompareOptions.get(); }
    bool UseInternalScriptOptions() const { return FUseInternalScriptOptions; }
    void SetUseInternalScriptOptions(bool Value) { FUseInternalScriptOptions = Value; }
    bool UseInternalTableOptions() const { return FUseInternalTableOptions; }
    void SetUseInternalTableOptions(bool Value) { FUseInternalTableOptions = Value; }
    bool UseInternalCompareOptions() const { return FUseInternalCompareOptions; }
    void SetUseInternalCompareOptions(bool Value) { FUseInternalCompareOptions = Value; }
    const QString& ExternalFolder() const { return FExternalFolder; }
    void SetExternalFolder(const QString& Value) { FExternalFolder = Value; }

    // A TOptions source first gives this set its kind.
    void Assign(const TPersistent* Source) override;
    // Stored here and passed on to every present option object but the data export options.
    void WriteSourceOriginalLevel(int Value) override;
    void WriteTargetOriginalLevel(int Value) override;
    // The global defaults of the kind when there are any, else every object's built-in defaults.
    void LoadDefaults() override;
    bool AllowCompare(const QString& SourcePropName, const QString& TargetPropName, const QString& ListName) override;

    bool LoadExternalDefaults();
    bool SaveExternalDefaults();
    QString OptionTypeAsText() const;
    static QString OptionTypeAsText(TOptionsType Kind);
    // Whether the option editor shows the option-set property OptionName for this kind.
    bool ThisOptionAllowed(const QString& OptionName) const;
    void CopyDataScriptToScript();

    // The file name of the kind's global defaults; empty for kinds without one.
    static QString GlobalFileName(TOptionsType Kind);

private:
    void FreeOptionObjects();
    void CreateOptionObjects();

    TOptionsType FOptionsType = otNone;
    std::unique_ptr<TBaseLoadOptions> FLoadOptions;
    std::unique_ptr<TBaseTableOptions> FTableOptions;
    std::unique_ptr<TBaseCompareOptions> FCompareOptions;
    std::unique_ptr<TBaseViewOptions> FDisplayOptions;
    std::unique_ptr<TScriptOptions> FScriptOptions;
    std::unique_ptr<TBaseDataMapOptions> FDataMapOptions;
    std::unique_ptr<TBaseDataCompareOptions> FDataCompareOptions;
    std::unique_ptr<TBaseDataScriptOptions> FDataScriptOptions;
    std::unique_ptr<TBaseDataExportOptions> FDataExportOptions;
    std::unique_ptr<TScriptOptions> FInternalScriptOptions;
    std::unique_ptr<TBaseTableOptions> FInternalTableOptions;
    std::unique_ptr<TBaseCompareOptions> FInternalCompareOptions;
    bool FUseInternalScriptOptions = false;
    bool FUseInternalTableOptions = false;
    bool FUseInternalCompareOptions = false;
    QString FAllowedList;
    QString FExternalFolder;
};

// Start-up: creates the cache of global option sets, then registers the option classes. Main thread only.
void RegisterOptionClasses();
// The library's one registration entry.
inline void RegisterOptionsLibrary() {
    RegisterOptionClasses();
}
// Module stop: frees the cache of global option sets.
void FreeGlobalOptionsCache();
