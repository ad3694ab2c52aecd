/*
 * Gives a catalog object its readable, quoted and hashed names, starting from the stored name and
 * owner. Owner reads pass through ReadOwner, whose hook may rewrite the field, so display names,
 * sort values and ids follow the mapped owner, while CleanOwner and SortOWner use the field as it
 * stands. OraID hashes the upper-cased quoted name with HashLittle. The remaining methods supply
 * comparison exclusions, text translation and generated passwords.
 */
#include "core/model/base_object.h"

#include "core/base/errors.h"
#include "core/base/text_rules.h"

#include <QRandomGenerator>

namespace {

QString WithoutDoubleQuotes(QString S) {
    S.remove(u'"');
    return S;
}

QString JoinDisplay(const QString& Owner, const QString& Name) {
    // A blank owner leaves the trimmed name alone, without a leading dot; with an owner, both
    // parts are joined untrimmed.
    if (!TrimBlanksAndControls(Owner).isEmpty()) return Owner + u'.' + Name;
    return TrimBlanksAndControls(Name);
}

inline quint32 Rot(quint32 X, int K) {
    // K must lie between 1 and 31: at 0 the right shift would be by 32, which is undefined for a
    // 32-bit value.
    return (X << K) | (X >> (32 - K));
}

} // namespace

quint32 HashLittle(const quint8* K, size_t Length, quint32 InitVal, quint32 LengthTerm) {
    quint32 A, B, C;
    A = B = C = 0xDEADBEEFu + LengthTerm + InitVal;
    // Exactly 12 remaining bytes are left to the switch, so non-empty input always reaches the
    // final mixing: 24 bytes take one pass here and then case 12, 14 bytes one pass and then case
    // 2. Reading byte by byte needs no alignment and gives the same words on any byte order.
    while (Length > 12) {
        A += K[0] + (quint32(K[1]) << 8) + (quint32(K[2]) << 16) + (quint32(K[3]) << 24);
        B += K[4] + (quint32(K[5]) << 8) + (quint32(K[6]) << 16) + (quint32(K[7]) << 24);
        C += K[8] + (quint32(K[9]) << 8) + (quint32(K[10]) << 16) + (quint32(K[11]) << 24);
        A -= C;
        A ^= Rot(C, 4);
        C += B;
        B -= A;
        B ^= Rot(A, 6);
        A += C;
        C -= B;
        C ^= Rot(B, 8);
        B += A;
        A -= C;
        A ^= Rot(C, 16);
        C += B;
        B -= A;
        B ^= Rot(A, 19);
        A += C;
        C -= B;
        C ^= Rot(B, 4);
        B += A;
        Length -= 12;
        K += 12;
    }
    switch (Length) {
    case 12:
        C += quint32(K[11]) << 24;
        [[fallthrough]];
    case 11:
        C += quint32(K[10]) << 16;
        [[fallthrough]];
    case 10:
        C += quint32(K[9]) << 8;
        [[fallthrough]];
    case 9:
        C += K[8];
        [[fallthrough]];
    case 8:
        B += quint32(K[7]) << 24;
        [[fallthrough]];
    case 7:
        B += quint32(K[6]) << 16;
        [[fallthrough]];
    case 6:
        B += quint32(K[5]) << 8;
        [[fallthrough]];
    case 5:
        B += K[4];
        [[fallthrough]];
    case 4:
        A += quint32(K[3]) << 24;
        [[fallthrough]];
    case 3:
        A += quint32(K[2]) << 16;
        [[fallthrough]];
    case 2:
        A += quint32(K[1]) << 8;
        [[fallthrough]];
    case 1:
        A += K[0];
        break;
    case 0:
        // Reached only for empty input, as the loop leaves 1 to 12 bytes of anything longer; the
        // starting state is returned unmixed.
        return C;
    }
    C ^= B;
    C -= Rot(B, 14);
    A ^= C;
    A -= Rot(C, 11);
    B ^= A;
    B -= Rot(A, 25);
    C ^= B;
    C -= Rot(B, 16);
    A ^= C;
    A -= Rot(C, 4);
    B ^= A;
    B -= Rot(A, 14);
    C ^= B;
    C -= Rot(B, 24);
    return C;
}

TBaseObject::~TBaseObject() = default;

QString TBaseObject::ReadOwner() const {
    if (OnWantOwner) {
        try {
            // The hook gets the stored field itself, so its rewrite lasts beyond this call, and
            // the next read passes it the already rewritten owner. FOwner is mutable to allow this
            // from a const method.
            OnWantOwner(const_cast<TBaseObject*>(this), FOwner, IsTgt);
        } catch (const std::exception& E) {
            // The hook only maps names; a failing one leaves the owner as it got it.
            LogSkipped("mapping the owner", E);
        }
    }
    return FOwner;
}

QString TBaseObject::SortName() const {
    return UseOraName ? WithoutDoubleQuotes(OraName()) : ReadName();
}

TMapParser* TBaseObject::MapParser() {
    if (!FMapParser) FMapParser = NewMapParser();
    return FMapParser.get();
}

QString TBaseObject::DisplayName() const {
    return JoinDisplay(ReadOwner(), ReadName());
}

QString TBaseObject::RawDisplayName() const {
    return JoinDisplay(ReadOwner(), FName);
}

QString TBaseObject::OraName() const {
    const QString N = ReadName();
    // Quotes are removed throughout, but only if the name starts with one: "Order" becomes Order,
    // while a name with a quote further in is kept.
    return N.startsWith(u'"') ? WithoutDoubleQuotes(N) : N;
}

QString TBaseObject::OraQuotedName() const {
    const QString Owner = ReadOwner();
    const QString Name = OraName();
    QString Result;
    // The 5 is four quotes and the dot.
    Result.reserve(Owner.size() + Name.size() + 5);
    if (!Owner.isEmpty()) {
        Result += u'"';
        Result += Owner;
        Result += QLatin1String("\".");
    }
    Result += u'"';
    Result += Name;
    Result += u'"';
    return Result;
}

int TBaseObject::OraID() const {
    // The hash reads the text's UTF-16 little-endian bytes: on such a machine, the text's own memory.
    const QString Text = UpperCase(OraQuotedName());
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Data points into Text, which must stay alive and unchanged until the hash is taken. Owner A
    // and name B give "A"."B", 7 characters, hence 14 bytes and a length term of 56.
    const auto* Data = reinterpret_cast<const quint8*>(Text.utf16());
    const size_t Len = size_t(Text.size()) * 2;
#else
    QByteArray Bytes;
    Bytes.reserve(Text.size() * 2);
    for (QChar C : Text) {
        Bytes.append(char(C.unicode() & 0xFF));
        Bytes.append(char(C.unicode() >> 8));
    }
    const auto* Data = reinterpret_cast<const quint8*>(Bytes.constData());
    const size_t Len = size_t(Bytes.size());
#endif
    // The starting state takes four times the byte length, as the stored ids were made.
    return int(HashLittle(Data, Len, 0, quint32(4 * Len)));
}

QString TBaseObject::CleanOwner() const {
    if (UseOraName && FOwner.startsWith(u'"')) return WithoutDoubleQuotes(FOwner);
    return FOwner;
}

QString TBaseObject::Get_SortValue() const {
    return (UseOraName ? OraName() : ReadName()) + u' ' + ReadOwner();
}

QString TBaseObject::NoCompareList() const {
    static const QString List = TBasicObject::NoCompareList() + QStringLiteral(" ID, Modified,");
    return List;
}

QString TBaseObject::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                              TDataMapList* AFuncMapList) {
    QString Result = TBasicObject::TransStr(Value, PropName, ObjClass, AFuncMapList);
    if (PropName == u"Name" && ObjClass && ContainsText(ObjClass->ClassName(), u"ora")) Result.remove(u'"');
    return Result;
}

QString TBaseObject::GenPassword() {
    // A password: drawn from the system's secure generator rather than a clock-seeded one.
    QRandomGenerator* Gen = QRandomGenerator::system();
    QString Result;
    Result.reserve(10);
    while (Result.size() < 10) {
        // The draw covers 0 to 125 and values outside the three ranges are thrown away rather than
        // folded in, which keeps the 64 accepted characters equally likely. Ten characters take
        // about twenty draws on average.
        const int V = int(Gen->bounded(126));
        if ((V >= 48 && V <= 58) || (V >= 64 && V <= 90) || (V >= 97 && V <= 122)) Result.append(QChar(V));
    }
    return Result;
}
