#pragma once

#include "core/options/options.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>

inline std::string S(const QString& Text) {
    return Text.toStdString();
}

// The option classes are registered and the global cache exists, as after start-up.
inline void StartOptions() {
    static const bool Started = [] {
        RegisterOptionClasses();
        return true;
    }();
    (void)Started;
}

inline QStringList PublishedNames(const TPersistent& Object) {
    QStringList Names;
    for (const TPropInfo& Each : Object.ClassType()->Props())
        Names << Each.Name();
    return Names;
}

inline bool Publishes(const TPersistent& Object, const char* Name) {
    return Object.ClassType()->FindProp(QString::fromLatin1(Name)) != nullptr;
}

// A new option object of Class with its built-in defaults and help entries.
template <class T> std::unique_ptr<T> MakeWithDefaults(TClassRef Class, bool IsViewOptions = false) {
    std::unique_ptr<TPersistent> Made = Class->Create();
    auto* Typed = dynamic_cast<T*>(Made.get());
    EXPECT_NE(Typed, nullptr) << S(Class->ClassName());
    Made.release();
    std::unique_ptr<T> Result(Typed);
    Result->SetIsViewOptions(IsViewOptions);
    Result->LoadDefaults();
    return Result;
}

// The published options of Object that have no help entry.
inline QStringList WithoutHelp(const TBaseOptions& Object) {
    QStringList Missing;
    for (const TPropInfo& Each : Object.ClassType()->Props())
        if (Object.GetHelpData(Each.Name()).isEmpty()) Missing << Each.Name();
    return Missing;
}

// Checks one row of a defaults table: per class column 'T'/'F' a published option with that default, 't'/'f' an
// unpublished one, '-' a class that does not have the option at all.
template <class TBase, class TGetter>
void ExpectDefaultsRow(const std::vector<std::unique_ptr<TBase>>& Columns, const char* Name, const char* PublishedName,
                       TGetter Getter, const char* Expected) {
    ASSERT_EQ(std::strlen(Expected), Columns.size()) << Name;
    for (size_t I = 0; I < Columns.size(); ++I) {
        const char Cell = Expected[I];
        const TBase& Object = *Columns[I];
        const std::string Where = std::string(Name) + " in " + S(Object.ClassName());
        if (Cell == '-') {
            EXPECT_FALSE(Publishes(Object, PublishedName)) << Where;
            continue;
        }
        const bool Published = Cell == 'T' || Cell == 'F';
        const bool Value = Cell == 'T' || Cell == 't';
        EXPECT_EQ(Publishes(Object, PublishedName), Published) << Where << " published";
        EXPECT_EQ(Getter(Object), Value) << Where << " default";
    }
}
