/*
 * Turns the parts of a table read from another server into MySQL form while they are copied, and
 * holds the MySQL rules for sorting, quoting and sizing them. TransStr and TransInt translate one
 * property value per call, and some leave results in the object, such as the data map row, that
 * later calls read. The SetTableView methods tie a part to its table and add the indexes that
 * stand for keys and foreign keys. The table's own SetTableView relies on that having happened,
 * since it then drops the constraints. AbortCopy is raised for objects that are not to be carried
 * over.
 */
#include "schema/mysql/mysql_table.h"

#include "core/base/shared_routines.h"
#include "core/base/text_rules.h"
#include "core/model/generic_text.h"
#include "core/model/server_kind.h"
#include "schema/mapper/data_map_list.h"
#include "schema/mapper/map_parser.h"
#include "schema/mysql/mysql_code.h"
#include <QRegularExpression>

using GenericText::ClassNameHas;

namespace {

const QString BackQuote = QStringLiteral("`");

// Removes bracket pairs that enclose the whole text, and only those: brackets inside the text and inside its
// quoted strings stay, so '(a)' or (1)+(2) keep their meaning.
QString StripOuterBrackets(QString Text) {
    // Each round takes off one pair, so "((1))" needs two rounds to become "1". The loop ends
    // because the text gets shorter every time.
    for (;;) {
        Text = Text.trimmed();
        if (Text.size() < 2 || Text.front() != u'(' || Text.back() != u')') return Text;
        int Depth = 0;
        QChar Quote;
        bool Encloses = true;
        for (qsizetype i = 0; i < Text.size(); ++i) {
            const QChar C = Text[i];
            if (!Quote.isNull()) {
                // A doubled quote inside a string closes it here and the next character opens it
                // again, so brackets after it still count as quoted.
                if (C == Quote) Quote = QChar();
                continue;
            }
            if (C == u'\'' || C == u'"') {
                Quote = C;
            } else if (C == u'(') {
                ++Depth;
            } else if (C == u')') {
                --Depth;
                // Depth back at zero before the last character means the first bracket closes
                // early. In "(1)+(2)" that happens at index 2 of 7 characters, so the text is
                // returned whole.
                if (Depth == 0 && i != Text.size() - 1) {
                    Encloses = false;
                    break;
                }
            }
        }
        // A depth other than zero means unbalanced brackets, as in "((a)", and such text is left
        // alone.
        if (!Encloses || Depth != 0) return Text;
        Text = Text.mid(1, Text.size() - 2);
    }
}

// The key column text of an index or key without brackets and sort directions.
QString PlainColumns(const TConstraintObject* Obj) {
    return Obj->DisplayColumns(nullptr, false, true);
}

void CopyColumnsAscending(const TBaseList* From, TBaseList* To) {
    // Counting before the copy limits the change to positions from First on, so columns that To
    // held already keep their direction.
    const int First = To->Count();
    To->Copy(From);
    for (int i = First; i < To->Count(); ++i)
        if (auto* Col = To->Item<TConstraintCol>(i)) Col->SortDir = sdAsc;
}

} // namespace

// One collation per character set, built on first use and shared by reference afterwards.
// TransCollation takes the part before the first underscore as the character set name, so a new
// entry has to begin with it; "binary" has no underscore and yields no name.
const QStringList& MySQLDefaultCollations() {
    static const QStringList List = {
        QStringLiteral("big5_chinese_ci"),
        QStringLiteral("dec8_swedish_ci"),
        QStringLiteral("cp850_general_ci"),
        QStringLiteral("hp8_english_ci"),
        QStringLiteral("koi8r_general_ci"),
        QStringLiteral("latin1_swedish_ci"),
        QStringLiteral("latin2_general_ci"),
        QStringLiteral("swe7_swedish_ci"),
        QStringLiteral("ascii_general_ci"),
        QStringLiteral("ujis_japanese_ci"),
        QStringLiteral("sjis_japanese_ci"),
        QStringLiteral("hebrew_general_ci"),
        QStringLiteral("tis620_thai_ci"),
        QStringLiteral("euckr_korean_ci"),
        QStringLiteral("koi8u_general_ci"),
        QStringLiteral("gb2312_chinese_ci"),
        QStringLiteral("greek_general_ci"),
        QStringLiteral("cp1250_general_ci"),
        QStringLiteral("gbk_chinese_ci"),
        QStringLiteral("latin5_turkish_ci"),
        QStringLiteral("armscii8_general_ci"),
        QStringLiteral("utf8_general_ci"),
        QStringLiteral("ucs2_general_ci"),
        QStringLiteral("cp866_general_ci"),
        QStringLiteral("keybcs2_general_ci"),
        QStringLiteral("macce_general_ci"),
        QStringLiteral("macroman_general_ci"),
        QStringLiteral("cp852_general_ci"),
        QStringLiteral("latin7_general_ci"),
        QStringLiteral("utf8mb4_general_ci"),
        QStringLiteral("cp1251_general_ci"),
        QStringLiteral("utf16_general_ci"),
        QStringLiteral("utf16le_general_ci"),
        QStringLiteral("cp1256_general_ci"),
        QStringLiteral("cp1257_general_ci"),
        QStringLiteral("utf32_general_ci"),
        QStringLiteral("binary"),
        QStringLiteral("geostd8_general_ci"),
        QStringLiteral("cp932_japanese_ci"),
        QStringLiteral("eucjpms_japanese_ci"),
    };
    return List;
}

// ---- full-text

int TMySQLFullTextColumn::SortFTColumn(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TMySQLFullTextColumn>(Item1);
    const auto* B = As<TMySQLFullTextColumn>(Item2);
    if (!A || !B) return 0;
    return LocaleCompareText(QString::asprintf("%3d", A->ColPos), QString::asprintf("%3d", B->ColPos));
}

TMySQLFullTextIndex::TMySQLFullTextIndex() {
    FullTextColumns()->ChangeStoreClass(TMySQLFullTextColumn::StaticClass());
}

// The style follows the name, so two indexes of the same name but different styles get different
// sort values.
QString TMySQLFullTextIndex::Get_SortValue() const {
    return IndexName + u' ' + IndexStyle;
}

void TMySQLFullTextIndex::SetTableView(TPersistent* TableViewObject, TPersistent*) {
    if (auto* Table = As<TBaseTable>(TableViewObject)) InTable = Table;
}

int TMySQLFullTextIndex::SortFullText(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TMySQLFullTextIndex>(Item1);
    const auto* B = As<TMySQLFullTextIndex>(Item2);
    if (!A || !B) return 0;
    return LocaleCompareText(A->IndexName, B->IndexName);
}

// ---- keys

int TMySQLConstraintCol::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                                  TDataMapList* AFuncMapList) {
    // The base translation runs first and the check is made on its result. A column from a MySQL
    // model keeps its descending direction.
    const int R = TConstraintCol::TransInt(Value, PropName, ObjClass, AFuncMapList);
    // MySQL ignores DESC on key parts.
    if (!IsMySQLModel(ObjClass) && PropName == u"SortDir" && R == sdDesc) return sdAsc;
    return R;
}

TMySQLIndex::TMySQLIndex() {
    Columns()->ChangeStoreClass(TMySQLConstraintCol::StaticClass());
    LeftBracket = BackQuote;
    RightBracket = BackQuote;
}

void TMySQLIndex::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    // The back quotes are set again after the base call, so they hold whatever that call leaves in
    // the bracket fields.
    TIndex::SetTableView(TableViewObject, OriginalObject);
    LeftBracket = BackQuote;
    RightBracket = BackQuote;
}

QString TMySQLIndex::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                              TDataMapList* AFuncMapList) {
    QString R = TIndex::TransStr(Value, PropName, ObjClass, AFuncMapList);
    // An index that arrives without a style is given BTREE, also when it comes from a MySQL model.
    if (PropName == u"IndexStyle" && R.isEmpty()) R = QStringLiteral("BTREE");
    return R;
}

int TMySQLIndex::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass, TDataMapList* AFuncMapList) {
    const int R = TIndex::TransInt(Value, PropName, ObjClass, AFuncMapList);
    if (IsMySQLModel(ObjClass) || PropName != u"IndexType") return R;
    // Only primary, plain and spatial indexes are carried over from other servers. MySQL calls
    // every primary key index PRIMARY, so the source's name is replaced; an empty name stays
    // empty.
    if (R != itPrimary && R != itIndex && R != itSpatial) {
        AbortCopy = true;
    } else if (R == itPrimary && !IndexName().isEmpty()) {
        WriteIndexName(QStringLiteral("PRIMARY"));
    }
    return R;
}

// Sorts by index type, then unique before non-unique, then by name, all packed into one text key.
// A unique index of type 2 named ix gives " 2 0 ix". Items of another class compare as equal.
int TMySQLIndex::SortIndex(const TPersistent* Item1, const TPersistent* Item2) {
    const auto* A = As<TMySQLIndex>(Item1);
    const auto* B = As<TMySQLIndex>(Item2);
    if (!A || !B) return 0;
    auto Key = [](const TMySQLIndex* I) {
        return QString::asprintf("%2d %s ", int(I->IndexType), I->IsUnique ? "0" : "1") + I->IndexName();
    };
    return LocaleCompareText(Key(A), Key(B));
}

TMySQLConstraint::TMySQLConstraint() {
    Columns()->ChangeStoreClass(TMySQLConstraintCol::StaticClass());
    LeftBracket = BackQuote;
    RightBracket = BackQuote;
}

int TMySQLConstraint::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                               TDataMapList* AFuncMapList) {
    const int R = TConstraint::TransInt(Value, PropName, ObjClass, AFuncMapList);
    // MySQL of these versions does not enforce check constraints.
    if (!IsMySQLModel(ObjClass) && PropName == u"ConstraintType" && R == ctCheck) AbortCopy = true;
    return R;
}

// Adds an index to the owner that stands for this constraint, with the constraint's ID, name and
// columns. The name, type and columns must therefore be filled in before this call.
void TMySQLConstraint::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TConstraint::SetTableView(TableViewObject, OriginalObject);
    // Read from a file (no original): the file holds the indexes the table had, the constraint stays as it is.
    if (!TableViewObject || !OriginalObject) return;
    const bool OracleSource = IsOracleModel(OriginalObject);
    auto* Table = As<TMySQLTable>(TableViewObject);
    // An Oracle source needs only some TBaseColumnObject as owner, while for other sources the
    // owner has to be a TMySQLTable.
    if (!OracleSource && !Table) return;
    auto* Owner = As<TBaseColumnObject>(TableViewObject);
    if (!Owner) return;

    auto Index = std::make_unique<TMySQLIndex>();
    Index->IndexID = ID;
    Index->WriteIndexName(ConstraintName);
    // A unique constraint becomes a plain index with the unique flag, since itPrimary is kept for
    // the primary key.
    if (ConstraintType == ctUnique) {
        Index->IndexType = itIndex;
        Index->IsUnique = true;
        Index->IndexStyle = QStringLiteral("BTREE");
    } else if (OracleSource && ConstraintType == ctPrimary) {
        Index->IndexType = itPrimary;
        Index->IsUnique = true;
        Index->IndexStyle = QStringLiteral("BTREE");
    }
    Index->InTableView = Owner;
    CopyColumnsAscending(Columns(), Index->Columns());
    // The unique_ptr gives up the index here; until this point an exception would still free it.
    Owner->Indexes()->Add(Index.release());
}

TMySQLForeignKey::TMySQLForeignKey() {
    LeftBracket = BackQuote;
    RightBracket = BackQuote;
}

void TMySQLForeignKey::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TForeignKey::SetTableView(TableViewObject, OriginalObject);
    auto* Table = As<TMySQLTable>(TableViewObject);
    // as for a constraint, a file already holds the table's indexes
    if (!Table || !OriginalObject) return;
    // InnoDB needs an index that starts with the key's columns.
    const QString KeyColumns = PlainColumns(this);
    // An index serves if its column text equals that of the key, so for a key on a, an index on a,
    // b does not count and another is added. A matching name also ends the search, because a MySQL
    // table cannot have two indexes of one name.
    for (TPersistent* Item : *Table->Indexes()) {
        const auto* Index = As<TIndex>(Item);
        if (!Index) continue;
        if (PlainColumns(Index) == KeyColumns || SameText(Index->IndexName(), KeyName)) return;
    }
    auto Index = std::make_unique<TMySQLIndex>();
    Index->IndexID = ID;
    Index->WriteIndexName(KeyName);
    Index->IndexType = itIndex;
    Index->IsUnique = false;
    Index->IndexStyle = QStringLiteral("BTREE");
    Index->InTableView = Table;
    Index->Columns()->Copy(Columns());
    Table->Indexes()->Add(Index.release());
}

QString TMySQLPermission::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                                   TDataMapList* AFuncMapList) {
    const QString R = TPermission::TransStr(Value, PropName, ObjClass, AFuncMapList);
    // Other servers' permission models do not map onto MySQL grants.
    if (!IsMySQLModel(ObjClass)) AbortCopy = true;
    return R;
}

// ---- column

QString TMySQLColumn::TransDefault(const QString& Value) {
    const QString Text = StripOuterBrackets(Value);
    QString R;
    // A getdate() anywhere in the text drops the default, whatever the column type, because this
    // test comes first.
    if (LowerCase(Value).contains(u"getdate()")) {
        R.clear();
    } else if (DataType() == u"timestamp") {
        R = QStringLiteral("CURRENT_TIMESTAMP");
        Extra = QStringLiteral("ON UPDATE CURRENT_TIMESTAMP");
    } else if (Text.startsWith(u'"') || Text.startsWith(u'\'')) {
        R = Text;
    } else if (InCommaList(u",char,varchar,tinytext,text,mediumtext,longtext,enum,set,", DataType())) {
        // In a text column, a value that starts with a digit or a minus sign is passed on as it
        // is, and other text gets single quotes: (abc) becomes 'abc'.
        if (!Text.isEmpty() && (Text.front() == u'-' || Text.front().isDigit()))
            R = Text;
        else
            R = QuoteWithChar(Text, u'\'');
    } else if (InCommaList(u",tinyint,smallint,mediumint,int,integer,bigint,decimal,numeric,dec,fixed,float,double,"
                           u"real,bit,bool,boolean,year,",
                           DataType())) {
        // A number reads the same in MySQL; anything else here is an expression without a MySQL form.
        static const QRegularExpression Number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        // For an int column "((0))" gives 0, and "-1.5e3" or ".5" would pass too. An expression
        // such as (a+1) does not match, so R stays empty and the column ends up without a default.
        if (Number.match(Text).hasMatch()) R = Text;
    }
    HasDefault = !R.isEmpty();
    return R;
}

// Finds the character set by the text before the first underscore and cuts the last part off the
// name. "Latin1_General_CI_AS" sets CharSetName to latin1 and returns "Latin1_General_CI".
// "SQL_Latin1_General_CP1_CI_AS" has the prefix SQL, which matches no entry, so the result is
// empty and CharSetName stays unchanged.
QString TMySQLColumn::TransCollation(const QString& Value) {
    const qsizetype Under = Value.indexOf(u'_');
    if (Under < 0) return QString();
    const QString Prefix = Value.left(Under);
    QString R;
    for (const QString& Entry : MySQLDefaultCollations()) {
        const qsizetype EntryUnder = Entry.indexOf(u'_');
        const QString CharSet = EntryUnder < 0 ? QString() : Entry.left(EntryUnder);
        if (!SameText(CharSet, Prefix)) continue;
        CharSetName = CharSet;
        R = Value.left(Value.lastIndexOf(u'_'));
    }
    return R;
}

QString TMySQLColumn::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                               TDataMapList* AFuncMapList) {
    QString R = TColumn::TransStr(Value, PropName, ObjClass, AFuncMapList);
    // The steps below are only for columns of other servers; a MySQL column, or a source that is
    // no column, keeps the base result.
    if (!ClassNameHas(ObjClass, u"column") || IsMySQLModel(ObjClass)) return R;

    if (PropName == u"ColName") {
        R.remove(u'"');
    } else if (PropName == u"DataType") {
        // The source's type text is kept because BaseType overwrites DataType, and TransInt still
        // needs to know what the column was.
        OrgDataType = Value;
        // Types such as "timestamp with time zone" or "interval day to second" are replaced by one
        // marker word each.
        if (ContainsText(Value, u"with"))
            R = QStringLiteral("specialwith");
        else if (ContainsText(Value, u"interval"))
            R = QStringLiteral("specialinterval");
    } else if (PropName == u"BaseType") {
        // A user-defined type without a known base type becomes a wide varchar, and the data map
        // is not consulted.
        if (UDTType != -1 && Value.isEmpty()) {
            WriteDataType(QStringLiteral("varchar(4000)"));
            return DataType();
        }
        // With no base type given, the lookup goes by the DataType the column has at this moment,
        // so the DataType property has to come first.
        const QString Key = Value.isEmpty() ? DataType() : Value;
        TDataItemMap* Row = nullptr;
        if (AFuncMapList && AFuncMapList->MapSrc(Key, Row) && Row) {
            // The row is remembered for TransInt, which passes it to SizeConversion. The branch
            // below resets it, so that sizes are not converted by the row of an earlier lookup.
            DataMapItem = Row;
            WriteDataType(LowerCase(Row->NewName));
            if (SameText(DataType(), u"timestamp")) Extra = QStringLiteral("ON UPDATE CURRENT_TIMESTAMP");
        } else {
            DataMapItem = nullptr;
            // A type the map does not know keeps its name; varchar steps in only when there is no
            // name at all.
            if (DataType().isEmpty()) WriteDataType(QStringLiteral("varchar"));
        }
        R = DataType();
    } else if (PropName == u"DefaultValue" && !Value.isEmpty()) {
        R = TransDefault(Value);
    } else if (PropName == u"Collation" && !Value.isEmpty()) {
        R = TransCollation(Value);
    } else if (PropName == u"IdentitySettings" && !Value.isEmpty()) {
        Extra = QStringLiteral("auto_increment");
    }
    return R;
}

int TMySQLColumn::TransInt(int Value, const QString& PropName, const TPersistent* ObjClass,
                           TDataMapList* AFuncMapList) {
    TColumn::TransInt(Value, PropName, ObjClass, AFuncMapList);
    // MySQL's timestamp columns cannot hold NULL.
    if (PropName == u"Nullable") return (OrgDataType == u"timestamp" && Value == 1) ? 0 : Value;
    return SizeConversion(Value, PropName, ObjClass, DataMapItem);
}

namespace {

QStringList ExtraWords(const QString& Extra) {
    // Commas count as blanks, so "auto_increment,INVISIBLE" gives two words. The replacement works
    // on a copy and leaves Extra as it is.
    return QString(Extra).replace(u',', u' ').split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// Compares whole words without regard to case, so Word has to be a single word; "on update" would
// never match.
bool TMySQLColumn::ExtraHas(const QString& Word) const {
    for (const QString& W : ExtraWords(Extra))
        if (W.compare(Word, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Returns the parts of Extra to be written out as column clauses. "DEFAULT_GENERATED on update
// CURRENT_TIMESTAMP" gives the single entry "on update CURRENT_TIMESTAMP", and "VIRTUAL GENERATED"
// gives none.
QStringList TMySQLColumn::ExtraClauses() const {
    const QStringList Words = ExtraWords(Extra);
    QStringList R;
    for (qsizetype I = 0; I < Words.size(); ++I) {
        const QString W = Words[I].toLower();
        if (W == u"auto_increment" || W == u"default_generated") continue;
        if ((W == u"virtual" || W == u"stored" || W == u"persistent") && I + 1 < Words.size() &&
            Words[I + 1].compare(u"generated", Qt::CaseInsensitive) == 0) {
            // Skips the second word of the pair as well; otherwise "GENERATED" would be returned
            // as a clause of its own.
            ++I;
            continue;
        }
        // Needs both "update" and a word after it, so that the three words stay together as one
        // clause.
        if (W == u"on" && I + 2 < Words.size() && Words[I + 1].compare(u"update", Qt::CaseInsensitive) == 0) {
            R += Words.mid(I, 3).join(u' ');
            I += 2;
            continue;
        }
        R += W == u"invisible" ? QStringLiteral("INVISIBLE") : Words[I];
    }
    return R;
}

// Stores the size and derives the size text from it. DataType, BaseType, Precision and Scale are
// read here, so they have to be set before the size. Types that fit no branch get an empty size
// text.
void TMySQLColumn::SetRawSize(int Value) {
    TColumn::SetRawSize(Value);
    QString NewSize;
    // DataType is the full column type ("varchar(20)", "int(11) unsigned"): the size text goes by its base word.
    const QString Full = DataType();
    // Without a bracket indexOf gives -1, and left(-1) returns the whole text, so "double" stays
    // "double".
    const QString Type = Full.left(Full.indexOf(u'(')).trimmed();
    if (InCommaList(u",binary,char,varbinary,varchar,", Type)) {
        NewSize = QString::number(Value);
    } else if (InCommaList(u",decimal,float,double,real,", Type)) {
        // A negative precision or scale counts as not given. Precision 10 with scale 2 gives "10,
        // 2", precision 10 alone gives "10", and with neither the raw size is used.
        if (Precision >= 0 && Scale >= 0)
            NewSize = QString::asprintf("%d, %d", Precision, Scale);
        else if (Precision >= 0)
            NewSize = QString::number(Precision);
        else
            NewSize = QString::number(Value);
    } else if (BaseType.contains(u"int")) {
        // The display width, as in int(11). The size text follows it too, so that writing the size back (a
        // snapshot read, a copy) gives the same column again.
        const qsizetype Open = Full.indexOf(u'(');
        const qsizetype Close = Open < 0 ? -1 : Full.indexOf(u')', Open);
        bool Ok = false;
        const int Width = Close < 0 ? 0 : Full.mid(Open + 1, Close - Open - 1).toInt(&Ok);
        // For "int(11) unsigned" the digits between the brackets give 11, which replaces the size
        // passed in. Without a readable width, as in "int", the passed size stays.
        if (Ok) TColumn::SetRawSize(Width);
        NewSize = QString::number(RawSize());
    }
    WriteSizeTexts(NewSize, NewSize);
}

void TMySQLColumn::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TColumn::SetTableView(TableViewObject, OriginalObject);
    // The conversion uses the table's map parser, so a column without a table keeps its default,
    // as does one read without an original.
    if (!OriginalObject || DefaultValue.isEmpty() || !InTable) return;
    if (IsOracleModel(OriginalObject))
        DefaultValue = InTable->MapParser()->CvtForDefault(DefaultValue, ctOracle, ctMySQL);
    else if (IsSQLServerModel(OriginalObject))
        DefaultValue = InTable->MapParser()->CvtForDefault(DefaultValue, ctSqlSvr, ctMySQL);
}

// ---- table

TMySQLTable::TMySQLTable() {
    // The item classes decide which overrides run during a copy: with TMySQLConstraint and
    // TMySQLForeignKey in these lists, keys add their indexes through their own SetTableView.
    Columns()->ChangeStoreClass(TMySQLColumn::StaticClass());
    Indexes()->ChangeStoreClass(TMySQLIndex::StaticClass());
    IndexListField()->ChangeStoreClass(TMySQLIndex::StaticClass());
    Constraints()->ChangeStoreClass(TMySQLConstraint::StaticClass());
    CheckConstraints()->ChangeStoreClass(TMySQLConstraint::StaticClass());
    ForeignKeys()->ChangeStoreClass(TMySQLForeignKey::StaticClass());
    FullTextIndexes()->ChangeStoreClass(TMySQLFullTextIndex::StaticClass());
    Triggers()->ChangeStoreClass(TMySQLTrigger::StaticClass());
    Permissions()->ChangeStoreClass(TMySQLPermission::StaticClass());
}

// Looks for a primary index, not a constraint, because the model holds a MySQL primary key among
// the indexes.
bool TMySQLTable::HasPK() const {
    if (!Indexes()) return false;
    for (TPersistent* Item : *Indexes())
        if (const auto* Index = As<TIndex>(Item); Index && Index->IndexType == itPrimary) return true;
    return false;
}

void TMySQLTable::SetTableView(TPersistent* TableViewObject, TPersistent* OriginalObject) {
    TBaseTable::SetTableView(TableViewObject, OriginalObject);
    // The key constraints have become indexes by now.
    if (IsSQLServerModel(OriginalObject) || IsOracleModel(OriginalObject)) {
        // Clearing keeps a key from being held twice, as constraint and as index. Doing it before
        // the constraints have added their indexes would lose the keys.
        Constraints()->Clear();
        Engine = QStringLiteral("InnoDB");
    }
}

QString TMySQLTable::TransStr(const QString& Value, const QString& PropName, const TPersistent* ObjClass,
                              TDataMapList* AFuncMapList) {
    QString R = TBaseTable::TransStr(Value, PropName, ObjClass, AFuncMapList);
    // A MySQL source gets its value back untouched, and the base result is dropped. For Oracle,
    // quotes are removed from name and owner, so "EMP" in double quotes becomes plain EMP.
    if (IsMySQLModel(ObjClass)) return Value;
    if (IsOracleModel(ObjClass) && (PropName == u"Name" || PropName == u"Owner")) R.remove(u'"');
    return R;
}
