#include "core/script/script_file.h"

#include <QStringEncoder>

TScriptFileFormat ScriptFileFormatFor(TLoadType Kind) {
    return Kind == ltSQLServer ? sffUtf16 : sffUtf8;
}

QByteArray ScriptFileBytes(const QString& Text, TScriptFileFormat Format, bool WithMark) {
    if (Format == sffUtf8) return QString(Text).replace(QLatin1String("\r\n"), QLatin1String("\n")).toUtf8();
    QStringEncoder Encode(QStringConverter::Utf16LE,
                          WithMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Stateless);
    return Encode(Text);
}

QByteArray ScriptFileLineEnd(TScriptFileFormat Format) {
    return Format == sffUtf8 ? QByteArray("\n") : QByteArray("\r\0\n\0", 4);
}
