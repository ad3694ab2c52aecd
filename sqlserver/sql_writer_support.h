#pragma once

#include "core/model/base_object.h"
#include "core/options/compare_options.h"
#include "core/options/options.h"

// Small pieces the object writers of many kinds share.
namespace SqlWriterSupport {

inline const TSQLSvrCompareOptions* CompareOptionsOf(const TOptions* Options) {
    return Options ? dynamic_cast<const TSQLSvrCompareOptions*>(Options->ReadCompareOptions()) : nullptr;
}

// AUTHORIZATION is written for an object with a principal, under SQL Server compare options that keep it.
inline bool WantsAuthorization(const TOptions* Options, const TBaseObject* Obj) {
    const TSQLSvrCompareOptions* C = CompareOptionsOf(Options);
    return C && !C->IgnoreAuthorization() && Obj && !Obj->Principal.isEmpty();
}

// Sets a writer setting for one scope and puts the old value back at its end.
template <class T> class TValueScope {
public:
    TValueScope(T& Value, T Scoped) : FValue(Value), FWas(Value) { Value = Scoped; }
    ~TValueScope() { FValue = FWas; }
    TValueScope(const TValueScope&) = delete;
    TValueScope& operator=(const TValueScope&) = delete;

private:
    T& FValue;
    T FWas;
};

} // namespace SqlWriterSupport
