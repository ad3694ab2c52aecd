#pragma once

// A loaded schema written to a snapshot file and read back, and the models of both as the project file engine
// writes them: a snapshot gives back exactly the model it was made from when the two texts are equal.

#include "core/model/schema.h"
#include "core/persist/pfxml.h"
#include "core/settings/file_schema.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

inline QByteArray SnapshotModelXml(const TSchema* Schema) {
    QBuffer Out;
    Out.open(QIODevice::WriteOnly);
    TPFXML Xml;
    if (!Xml.SaveObjectToStream(QStringLiteral("Schema"), Schema, &Out)) return {};
    return Out.data();
}

// Empty when the two models are written alike, else where they part: the tags before it and the two texts.
inline QString ModelDifference(const TSchema* Expected, const TSchema* Actual) {
    const QList<QByteArray> A = SnapshotModelXml(Expected).split('<'), B = SnapshotModelXml(Actual).split('<');
    for (qsizetype I = 0; I < qMax(A.size(), B.size()); ++I) {
        const QByteArray L = I < A.size() ? A[I] : QByteArray(), R = I < B.size() ? B[I] : QByteArray();
        if (L == R) continue;
        QByteArray Before;
        for (qsizetype J = qMax<qsizetype>(0, I - 6); J < I; ++J)
            Before += '<' + A[J];
        return QStringLiteral("after %1: expected <%2, read <%3")
            .arg(QString::fromUtf8(Before), QString::fromUtf8(L), QString::fromUtf8(R));
    }
    return {};
}

// Schema written as the snapshot file File; false, with Error saying why, when it could not be.
inline bool WriteSnapshotFile(const TSchema* Schema, const QString& File, QString& Error) {
    TFileSchema Header;
    Header.WriteSchema(const_cast<TSchema*>(Schema)); // only written
    const bool Saved = Header.Save(File);
    Header.WriteSchema(nullptr); // lent
    if (!Saved) Error = Header.ErrorMsg;
    return Saved;
}

// A snapshot of an empty database named Database, as the files a damaged snapshot is made from.
inline bool WriteEmptySnapshotFile(const QString& File, const QString& Database, QString& Error) {
    TSchema Schema;
    Schema.DatabaseName = Database;
    return WriteSnapshotFile(&Schema, File, Error);
}

// The schema as a snapshot of it reads back; none, with Error saying why, when writing or reading failed or the
// read skipped anything.
inline std::unique_ptr<TSchema> ThroughSnapshot(const TSchema* Schema, QString& Error) {
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("round_trip.szs"));
    if (!WriteSnapshotFile(Schema, File, Error)) return nullptr;
    TFileSchema Reader;
    if (!Reader.Load(File) || !Reader.ErrorMsg.isEmpty()) {
        Error = Reader.ErrorMsg;
        return nullptr;
    }
    std::unique_ptr<TSchema> Read(Reader.ReadSchema());
    Reader.WriteSchema(nullptr);
    return Read;
}
