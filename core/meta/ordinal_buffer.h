#pragma once

#include <QMetaType>
#include <QtGlobal>

// Storage for any ordinal property: wide enough and aligned for each of them.
union TOrdBuf {
    qint64 I64;
    double D;
    qint32 I32;
    quint32 U32;
    qint16 I16;
    quint16 U16;
    qint8 I8;
    quint8 U8;
    bool B;
};

// Value laid out as a property of the type TypeId, Size bytes wide, holds it: what a meta-call write takes.
inline TOrdBuf PackOrdinal(qint64 Value, int TypeId, int Size) {
    TOrdBuf Buf{};
    if (TypeId == QMetaType::Bool)
        Buf.B = Value != 0;
    else if (Size == 1)
        Buf.I8 = qint8(Value);
    else if (Size == 2)
        Buf.I16 = qint16(Value);
    else if (Size == 8)
        Buf.I64 = Value;
    else
        Buf.I32 = qint32(Value);
    return Buf;
}
