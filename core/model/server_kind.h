#pragma once

class TPersistent;

// Which server kind a model object comes from. Every conversion rule between dialects hangs on this answer, and
// it is read off the class name (TSQL..., TMySQL..., TOra...), since the kinds never link each other's classes.
enum class TModelServerKind { None, SQLServer, MySQL, Oracle };

TModelServerKind ModelServerKind(const TPersistent* Obj);
inline bool IsSQLServerModel(const TPersistent* Obj) {
    return ModelServerKind(Obj) == TModelServerKind::SQLServer;
}
inline bool IsMySQLModel(const TPersistent* Obj) {
    return ModelServerKind(Obj) == TModelServerKind::MySQL;
}
inline bool IsOracleModel(const TPersistent* Obj) {
    return ModelServerKind(Obj) == TModelServerKind::Oracle;
}

// A source of another class than the receiver's own: the copy is a conversion, not a plain copy.
bool IsOtherModelClass(const TPersistent* Self, const TPersistent* Source);
