#include "schema/mapper/data_map_list.h"

#include "core/base/errors.h"

#include <algorithm>

namespace {

// MySQL to SQL Server: source,target,want size,has max,max value,new max size,new max type,precision,scale
const char16_t* const kMYSSMap = u"bigint,bigint,0,0,0,,,-2,-2\r"
                                 u"bit,varbinary,0,0,0,8,,-2,-2\r"
                                 u"decimal,decimal,1,0,0,,,-2,-2\r"
                                 u"dec,decimal,1,0,0,,,-2,-2\r"
                                 u"fixed,decimal,1,0,0,,,-2,-2\r"
                                 u"int,int,0,0,0,,,-2,-2\r"
                                 u"integer,int,0,0,0,,,-2,-2\r"
                                 u"mediumint,int,0,0,0,,,-2,-2\r"
                                 u"numeric,numeric,1,0,0,,,-2,-2\r"
                                 u"smallint,smallint,0,0,0,,,-2,-2\r"
                                 u"year,smallint,0,0,0,,,-2,-2\r"
                                 u"bool,tinyint,0,0,0,,,-2,-2\r"
                                 u"boolean,tinyint,0,0,0,,,-2,-2\r"
                                 u"tinyint,tinyint,0,0,0,,,-2,-2\r"
                                 u"float,float,1,0,0,,,-2,-2\r"
                                 u"double,float,1,0,0,,,-2,-2\r"
                                 u"double precision,float,1,0,0,,,-2,-2\r"
                                 u"real,float,1,0,0,,,-2,-2\r"
                                 u"date,date,0,0,0,,,-2,-2\r"
                                 u"time,time,0,0,0,,,-2,-2\r"
                                 u"datetime,datetime2,0,0,0,,,-2,-2\r"
                                 u"smalldatetime,datetime,0,0,0,,,-2,-2\r"
                                 u"char,char,1,0,0,,,-2,-2\r"
                                 u"varchar,varchar,1,1,8000,-1,,-2,-2\r"
                                 u"set,nvarchar,0,0,0,4000,,-2,-2\r"
                                 u"enum,nvarchar,0,0,0,4000,,-2,-2\r"
                                 u"tinytext,text,0,0,0,,,-2,-2\r"
                                 u"text,nvarchar,0,0,0,-1,,-2,-2\r"
                                 u"mediumtext,nvarchar,0,0,0,-1,,-2,-2\r"
                                 u"longtext,nvarchar,0,0,0,-1,,-2,-2\r"
                                 u"tinyblob,varbinary,0,0,0,255,,-2,-2\r"
                                 u"blob,varbinary,0,0,0,-1,,-2,-2\r"
                                 u"mediumblob,varbinary,0,0,0,-1,,-2,-2\r"
                                 u"longblob,varbinary,0,0,0,-1,,-2,-2\r"
                                 u"binary,binary,1,1,8000,-1,varbinary,-2,-2\r"
                                 u"varbinary,varbinary,1,1,8000,-1,,-2,-2\r"
                                 u"geometry,geometry,0,0,0,,,-2,-2\r"
                                 u"polygon,geometry,0,0,0,,,-2,-2\r"
                                 u"point,geometry,0,0,0,,,-2,-2\r"
                                 u"multipolygon,geometry,0,0,0,,,-2,-2\r"
                                 u"multipoint,geometry,0,0,0,,,-2,-2\r"
                                 u"multilinestring,geometry,0,0,0,,,-2,-2\r"
                                 u"linestring,geometry,0,0,0,,,-2,-2\r"
                                 u"geometrycollection,geometry,0,0,0,,,-2,-2\r"
                                 u"serial,bigint,0,0,0,,,-2,-2\r"
                                 u"timestamp,timestamp,0,0,0,,,-2,-2\r";

// SQL Server to MySQL: source,target,want size,has max,max value,new max size,new max type,precision,scale
const char16_t* const kSSMYMap = u"bigint,bigint,0,0,0,20,,-2,-2\r"
                                 u"binary,binary,1,1,-1,,longblob,-2,-2\r"
                                 u"bit,tinyint,0,0,0,4,,-2,-2\r"
                                 u"decimal,decimal,1,0,0,,,-2,-2\r"
                                 u"int,int,0,0,0,11,,-2,-2\r"
                                 u"money,decimal,1,0,0,,,19,4\r"
                                 u"smallmoney,decimal,1,0,0,,,10,4\r"
                                 u"numeric,decimal,1,0,0,,,-2,-2\r"
                                 u"smallint,smallint,0,0,0,6,,-2,-2\r"
                                 u"tinyint,tinyint,0,0,0,4,,-2,-2\r"
                                 u"float,double,1,0,0,,,-2,-2\r"
                                 u"real,float,0,0,0,24,,-2,-2\r"
                                 u"date,date,0,0,0,,,-2,-2\r"
                                 u"time,time,0,0,0,,,0,0\r"
                                 u"datetime,datetime,0,0,0,,,-2,-2\r"
                                 u"datetime2,datetime,0,0,0,,,-2,-2\r"
                                 u"smalldatetime,datetime,0,0,0,,,-2,-2\r"
                                 u"datetimeoffset,datetime,0,0,0,,,-2,-2\r"
                                 u"char,char,1,1,255,-2,varchar,-2,-2\r"
                                 u"varchar,varchar,1,1,-1,,longtext,-2,-2\r"
                                 u"nchar,char,1,1,255,-2,varchar,-2,-2\r"
                                 u"nvarchar,varchar,1,1,-1,,longtext,-2,-2\r"
                                 u"text,longtext,0,0,0,,,-2,-2\r"
                                 u"ntext,longtext,0,0,0,,,-2,-2\r"
                                 u"rowversion,timestamp,0,0,0,,,-2,-2\r"
                                 u"varbinary,varbinary,1,1,-1,,longblob,-2,-2\r"
                                 u"image,longblob,0,0,0,,,-2,-2\r"
                                 u"xml,longtext,0,0,0,,,-2,-2\r"
                                 u"timestamp,timestamp,0,0,0,,,-2,-2\r"
                                 u"sql_variant,longblob,0,0,0,,,-2,-2\r"
                                 u"hierarchyid,varchar,0,0,0,50,,-2,-2\r"
                                 u"geography,varchar,0,0,0,50,,-2,-2\r"
                                 u"geometry,varchar,0,0,0,50,,-2,-2\r"
                                 u"sysname,varchar,0,0,0,160,,-2,-2\r"
                                 u"uniqueidentifier,varchar,0,0,0,64,,-2,-2\r";

// SQL Server to Oracle: source,target,want size,has max,max value,new max size,new max type,precision,scale
const char16_t* const kSSORMap = u"bigint,number,0,0,0,19,,-2,-2\r"
                                 u"binary,raw,1,1,2000,,BLOB,-2,-2\r"
                                 u"bit,number,0,0,0,,,3,0\r"
                                 u"char,char,1,1,2000,,CLOB,-2,-2\r"
                                 u"date,varchar2,0,0,0,200,,-2,-2\r"
                                 u"datetime,date,0,0,0,,,-2,-2\r"
                                 u"datetime2,timestamp,0,0,0,,,0,6\r"
                                 u"datetimeoffset,varchar2,0,0,0,200,,-2,-2\r"
                                 u"decimal,number,1,0,0,,,-2,-2\r"
                                 u"float,float,0,0,0,53,,-2,-2\r"
                                 u"image,blob,0,0,0,,,-2,-2\r"
                                 u"int,number,0,0,0,,,10,0\r"
                                 u"integer,number,0,0,0,,,10,0\r"
                                 u"money,number,0,0,0,,,19,4\r"
                                 u"nchar,nchar,1,1,2000,,NCLOB,-2,-2\r"
                                 u"ntext,nclob,0,0,0,,,-2,-2\r"
                                 u"nvarchar,nvarchar2,1,1,4000,,NCLOB,-2,-2\r"
                                 u"numeric,number,1,0,0,,,-2,-2\r"
                                 u"real,float,0,0,0,23,,-2,-2\r"
                                 u"smalldatetime,date,0,0,0,,,-2,-2\r"
                                 u"smallmoney,number,0,0,0,,,10,4\r"
                                 u"smallint,number,0,0,0,5,,-2,-2\r"
                                 u"text,clob,0,0,0,,,-2,-2\r"
                                 u"time,varchar2,0,0,0,200,,-2,-2\r"
                                 u"timestamp,raw,0,0,0,50,,-2,-2\r"
                                 u"tinyint,number,0,0,0,3,,-2,-2\r"
                                 u"varchar,varchar2,1,1,4000,,CLOB,-2,-2\r"
                                 u"varbinary,raw,1,1,2000,,BLOB,-2,-2\r"
                                 u"rowversion,raw,0,0,0,,,-2,-2\r"
                                 u"xml,clob,0,0,0,,,-2,-2\r"
                                 u"sql_variant,long raw,0,0,0,,,-2,-2\r"
                                 u"hierarchyid,varchar2,0,0,0,50,,-2,-2\r"
                                 u"geography,varchar2,0,0,0,50,,-2,-2\r"
                                 u"geometry,varchar2,0,0,0,50,,-2,-2\r"
                                 u"sysname,varchar2,0,0,0,160,,-2,-2\r"
                                 u"uniqueidentifier,char,0,0,0,64,,-2,-2\r";

// Oracle to SQL Server: source,target,want size,has max,max value,new max size,new max type,precision,scale
const char16_t* const kORSSMap = u"bfile,varbinary,0,0,0,-1,,-2,-2\r"
                                 u"binary_double,float,0,0,0,53,,-2,-2\r"
                                 u"binary_float,float,0,0,0,53,,-2,-2\r"
                                 u"binary_integer,int,0,0,0,,,-2,-2\r"
                                 u"blob,varbinary,0,0,0,-1,,-2,-2\r"
                                 u"boolean,bit,0,0,0,,,-2,-2\r"
                                 u"char,char,1,0,0,,,-2,-2\r"
                                 u"char varying,varchar,1,1,8000,-1,,-2,-2\r"
                                 u"character,char,1,0,0,,,-2,-2\r"
                                 u"character varying,varchar,1,1,8000,-1,,-2,-2\r"
                                 u"clob,varchar,0,0,0,-1,,-2,-2\r"
                                 u"date,datetime2,0,0,0,,,27,7\r"
                                 u"dec,decimal,1,1,38,38,,-2,-2\r"
                                 u"decimal,decimal,1,1,38,38,,-2,-2\r"
                                 u"double precision,float,0,0,0,53,,-2,-2\r"
                                 u"float,float,1,1,53,53,,-2,-2\r"
                                 u"int,int,0,0,0,,,-2,-2\r"
                                 u"integer,int,0,0,0,,,-2,-2\r"
                                 u"long,varchar,0,0,0,-1,,-2,-2\r"
                                 u"long raw,varbinary,0,0,0,-1,,-2,-2\r"
                                 u"national char,nchar,1,0,0,,,-2,-2\r"
                                 u"national char varying,nvarchar,1,0,0,,,-2,-2\r"
                                 u"nchar,nchar,1,0,0,,,-2,-2\r"
                                 u"nchar varying,nvarchar,1,0,0,,,-2,-2\r"
                                 u"nclob,nvarchar,0,0,0,-1,,-2,-2\r"
                                 u"number,numeric,1,1,53,53,,-2,-2\r"
                                 u"numeric,numeric,1,0,0,,,-2,-2\r"
                                 u"nvarchar2,nvarchar,1,0,0,,,-2,-2\r"
                                 u"raw,varbinary,1,1,4000,-1,,-2,-2\r"
                                 u"real,float,0,0,0,,,-2,-2\r"
                                 u"rowid,uniqueidentifier,0,0,0,,,-2,-2\r"
                                 u"smallint,smallint,0,0,0,,,-2,-2\r"
                                 u"timestamp,datetime2,0,0,0,,,27,7\r"
                                 u"timestamp with local timezone,datetimeoffset,0,0,0,,,-2,-2\r"
                                 u"timestamp with timezone,datetimeoffset,0,0,0,,,-2,-2\r"
                                 u"urowid,uniqueidentifier,0,0,0,,,-2,-2\r"
                                 u"varchar,varchar,1,1,8000,-1,,-2,-2\r"
                                 u"varchar2,varchar,1,1,8000,-1,,-2,-2\r"
                                 u"xmltype,xml,0,0,0,,,-2,-2\r"
                                 u"geography,varchar,0,0,0,50,,-2,-2\r"
                                 u"geometry,varchar,0,0,0,50,,-2,-2\r"
                                 u"specialwith,varchar,0,0,0,37,,-2,-2\r"
                                 u"specialinterval,varchar,0,0,0,64,,-2,-2\r";

// Oracle to MySQL: source,target,want size,has max,max value,new max size,new max type,precision,scale
const char16_t* const kORMYMap = u"bfile,longblob,0,0,0,,,-2,-2\r"
                                 u"binary_double,double,0,0,0,53,,-2,-2\r"
                                 u"binary_float,float,0,0,0,53,,-2,-2\r"
                                 u"binary_integer,int,0,0,0,,,-2,-2\r"
                                 u"blob,longblob,0,0,0,,,-2,-2\r"
                                 u"boolean,tinyint,0,0,0,,,-2,-2\r"
                                 u"char,char,1,1,255,-2,varchar,-2,-2\r"
                                 u"char varying,varchar,1,0,0,,,-2,-2\r"
                                 u"character,char,1,1,255,-2,varchar,-2,-2\r"
                                 u"character varying,varchar,1,0,0,,,-2,-2\r"
                                 u"clob,longtext,0,0,0,,,-2,-2\r"
                                 u"date,datetime,0,0,0,,,-2,-2\r"
                                 u"dec,decimal,1,1,38,38,,-2,-2\r"
                                 u"decimal,decimal,1,1,38,38,,-2,-2\r"
                                 u"double,double,1,1,53,53,,-2,-2\r"
                                 u"double precision,double,0,0,0,53,,-2,-2\r"
                                 u"float,double,1,1,53,53,,-2,-2\r"
                                 u"int,int,0,0,0,,,-2,-2\r"
                                 u"integer,int,0,0,0,,,-2,-2\r"
                                 u"long,longtext,0,0,0,,,-2,-2\r"
                                 u"long raw,longblob,0,0,0,,,-2,-2\r"
                                 u"long varchar,longblob,0,0,0,,,-2,-2\r"
                                 u"long raw,longblob,0,0,0,,,-2,-2\r"
                                 u"national char,char,1,1,255,-2,varchar,-2,-2\r"
                                 u"national char varying,varchar,1,0,0,,,-2,-2\r"
                                 u"nchar,char,1,1,255,-2,varchar,-2,-2\r"
                                 u"nchar varying,varchar,1,0,0,,,-2,-2\r"
                                 u"nclob,longtext,0,0,0,,,-2,-2\r"
                                 u"number,decimal,0,0,0,53,,-2,-2\r"
                                 u"numeric,numeric,1,0,0,,,-2,-2\r"
                                 u"nvarchar2,varchar,1,0,0,,,-2,-2\r"
                                 u"raw,varbinary,1,0,0,,,-2,-2\r"
                                 u"real,float,0,0,0,,,-2,-2\r"
                                 u"rowid,varchar,0,0,0,255,,-2,-2\r"
                                 u"smallint,int,0,0,0,,,-2,-2\r"
                                 u"timestamp,varchar,0,0,0,255,,-2,-2\r"
                                 u"timestamp with local timezone,varchar,0,0,0,255,,-2,-2\r"
                                 u"timestamp with timezone,varchar,0,0,0,255,,-2,-2\r"
                                 u"urowid,varchar,0,0,0,255,,-2,-2\r"
                                 u"varchar,varchar,1,0,0,,,-2,-2\r"
                                 u"varchar2,varchar,1,0,0,,,-2,-2\r"
                                 u"xmltype,longtext,0,0,0,,,-2,-2\r"
                                 u"geography,varchar,0,0,0,50,,-2,-2\r"
                                 u"geometry,varchar,0,0,0,50,,-2,-2\r"
                                 u"specialwith,varchar,0,0,0,37,,-2,-2\r"
                                 u"specialinterval,varchar,0,0,0,255,,-2,-2\r";

// MySQL to Oracle: source,target,want size,has max,max value,new max size,new max type,precision,scale
const char16_t* const kMYORMap = u"bigint,number,0,0,0,,,19,0\r"
                                 u"bit,raw,0,0,0,8,,-2,-2\r"
                                 u"char,char,1,0,0,,,-2,-2\r"
                                 u"date,date,0,0,0,,,-2,-2\r"
                                 u"datetime,date,0,0,0,,,-2,-2\r"
                                 u"dec,number,1,0,0,,,-2,-2\r"
                                 u"decimal,number,1,0,0,,,-2,-2\r"
                                 u"fixed,number,1,0,0,,,-2,-2\r"
                                 u"float,float,1,0,0,,,-2,-2\r"
                                 u"int,number,0,0,0,,,10,0\r"
                                 u"integer,number,0,0,0,,,-2,-2\r"
                                 u"mediumint,number,0,0,0,,,-2,-2\r"
                                 u"numeric,number,1,0,0,,,-2,-2\r"
                                 u"smallint,number,0,0,0,,,-2,-2\r"
                                 u"smalldatetime,date,0,0,0,,,-2,-2\r"
                                 u"year,number,0,0,0,,,-2,-2\r"
                                 u"bool,number,0,0,0,,,-2,-2\r"
                                 u"boolean,number,0,0,0,,,-2,-2\r"
                                 u"tinyint,number,0,0,0,,,-2,-2\r"
                                 u"double,float,1,0,0,,,-2,-2\r"
                                 u"double precision,float,1,0,0,,,-2,-2\r"
                                 u"real,float,1,0,0,,,-2,-2\r"
                                 u"time,date,0,0,0,,,-2,-2\r"
                                 u"varchar,varchar2,1,1,4000,,CLOB,-2,-2\r"
                                 u"set,varchar2,0,0,0,4000,,-2,-2\r"
                                 u"enum,varchar2,0,0,0,4000,,-2,-2\r"
                                 u"tinytext,clob,0,0,0,,,-2,-2\r"
                                 u"text,clob,0,0,0,,,-2,-2\r"
                                 u"mediumtext,clob,0,0,0,,,-2,-2\r"
                                 u"longtext,clob,0,0,0,,,-2,-2\r"
                                 u"tinyblob,blob,0,0,0,,,-2,-2\r"
                                 u"blob,blob,0,0,0,,,-2,-2\r"
                                 u"mediumblob,blob,0,0,0,,,-2,-2\r"
                                 u"longblob,blob,0,0,0,,,-2,-2\r"
                                 u"binary,blob,0,0,0,,,-2,-2\r"
                                 u"varbinary,blob,0,0,0,,,-2,-2\r"
                                 u"geometry,varchar2,0,0,0,64,,-2,-2\r"
                                 u"polygon,varchar2,0,0,0,64,,-2,-2\r"
                                 u"point,varchar2,0,0,0,64,,-2,-2\r"
                                 u"multipolygon,varchar2,0,0,0,64,,-2,-2\r"
                                 u"multipoint,varchar2,0,0,0,64,,-2,-2\r"
                                 u"multilinestring,varchar2,0,0,0,64,,-2,-2\r"
                                 u"linestring,varchar,0,0,0,64,,-2,-2\r"
                                 u"geometrycollection,varchar,0,0,0,64,,-2,-2\r"
                                 u"serial,number,0,0,0,,,-2,-2\r"
                                 u"timestamp,varchar2,0,0,0,64,,-2,-2\r";
QString LowerAscii(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return r;
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@';
}

// Leading blanks are allowed, as in the map texts' aligned columns.
int FieldToInt(const QString& field) {
    qsizetype start = 0;
    while (start < field.size() && field[start] == u' ')
        ++start;
    const QString digits = field.mid(start);
    bool ok = false;
    const int v = digits.toInt(&ok);
    if (!ok || digits != digits.trimmed())
        throw EZelvoError(QStringLiteral("'%1' is not a valid integer value").arg(field));
    return v;
}

// Position of the first whole-word occurrence of word in text outside quoted literals, or -1.
qsizetype FindWordOutsideLiterals(const QString& text, const QString& word) {
    if (word.isEmpty()) return -1;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar(); // a doubled quote closes and reopens: same effect
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (i > 0 && IsWordChar(text[i - 1])) continue;
        if (text.size() - i < word.size()) return -1;
        if (QStringView(text).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) continue;
        const qsizetype end = i + word.size();
        if (end < text.size() && IsWordChar(text[end])) continue;
        return i;
    }
    return -1;
}

} // namespace

void TDataItemMap::CheckSx() {
    if (InternalSz.isEmpty()) return;
    QString r = InternalSz;
    const qsizetype open = r.indexOf(u'(');
    if (open >= 0) r.remove(open, 1);
    const qsizetype close = r.indexOf(u')');
    if (close >= 0) r.remove(close, 1);
    r = r.trimmed();
    // SQL Server writes the unlimited size as max; the map rows hold it as -1.
    auto newSize = [this] {
        return u'(' + (TargetIsSqlServer && NewMaxSz.trimmed() == u"-1" ? QStringLiteral("max") : NewMaxSz) + u')';
    };
    if (!WantSize) {
        InternalSz = (!NewMaxSz.isEmpty() && !HasMaxSz) ? newSize() : QString();
        return;
    }
    if (HasMaxSz && r.compare(u"max", Qt::CaseInsensitive) == 0) {
        // The unlimited size becomes the row's large type wherever the row has one, so no target gets
        // a size such as varchar2(max).
        if (!NewMaxType.isEmpty()) {
            InternalSz.clear();
            InternalType = NewMaxType;
        } else if (!NewMaxSz.isEmpty()) {
            InternalSz = newSize();
        }
        return;
    }
    bool isInt = false;
    const int size = r.toInt(&isInt);
    if (isInt && HasMaxSz && size > MaxValue && MaxValue != -1) {
        InternalSz.clear();
        if (NewMaxSz.trimmed() == u"-2") {
            // -2: keep the source size on the larger type (char(300) becomes varchar(300)).
            if (!NewMaxType.isEmpty())
                InternalType = NewMaxType + u'(' + r + u')';
            else
                InternalSz = u'(' + r + u')';
        } else if (!NewMaxSz.isEmpty()) {
            InternalSz = newSize();
        } else {
            InternalType = NewMaxType;
        }
    }
}

TMapNameItem* TMapName::Add() {
    FItems.push_back(std::make_unique<TMapNameItem>());
    return FItems.back().get();
}

TDataMapList::TDataMapList() : FOwnMapNames(std::make_unique<TMapName>()), FMapNames(FOwnMapNames.get()) {}

TDataMapList::~TDataMapList() {
    FOwnerSchema = nullptr;
}

void TDataMapList::AddDefaultMap(const QString& srcName, const QString& tgtName, bool fullReplace) {
    FDefaults.push_back({srcName, tgtName, fullReplace});
}

void TDataMapList::MapfromResource(const QString& listName, TDataMapType forMapType) {
    Q_UNUSED(listName);
    FDataMapType = forMapType;
    const unsigned bit = 1u << unsigned(forMapType);
    if (FLoaded & bit) return;
    FLoaded |= bit;
    const char16_t* text = nullptr;
    switch (forMapType) {
    case fmtMYSS:
        text = kMYSSMap;
        break;
    case fmtSSMY:
        text = kSSMYMap;
        break;
    case fmtSSOR:
        text = kSSORMap;
        break;
    case fmtORSS:
        text = kORSSMap;
        AddDefaultMap("user", "user_name()", true);
        AddDefaultMap("sysdate", "sysdatetime()", true);
        AddDefaultMap("sys_guid", "(newid())", true);
        break;
    case fmtORMY:
        text = kORMYMap;
        AddDefaultMap("current_date", "now()", true);
        AddDefaultMap("current_timestamp", "now()", true);
        AddDefaultMap("user", "user()", true);
        break;
    case fmtMYOR:
        text = kMYORMap;
        break;
    }
    MapFromList(QString::fromUtf16(text), forMapType);
}

void TDataMapList::MapFromList(const QString& aList, TDataMapType forMapType) {
    Q_UNUSED(forMapType);
    const bool toSqlServer = FDataMapType == fmtMYSS || FDataMapType == fmtORSS;
    auto newRow = [&] {
        FItems.push_back(std::make_unique<TDataItemMap>());
        FItems.back()->TargetIsSqlServer = toSqlServer;
        return FItems.back().get();
    };
    TDataItemMap* row = newRow();
    bool rowTouched = false;
    int field = 0;
    QString text;
    auto endField = [&] {
        ++field;
        switch (field) {
        case 1:
            row->SrcName = text;
            break;
        case 2:
            row->NewName = text;
            break;
        case 3:
            row->WantSize = text == u"1";
            break;
        case 4:
            row->HasMaxSz = text == u"1";
            break;
        case 5:
            row->MaxValue = FieldToInt(text);
            break;
        case 6:
            row->NewMaxSz = text;
            break;
        case 7:
            row->NewMaxType = text;
            break;
        case 8:
            row->NewPrec = FieldToInt(text);
            break;
        case 9:
            row->NewScale = FieldToInt(text);
            break;
        default:
            break;
        }
        text.clear();
    };
    try {
        for (qsizetype i = 0; i <= aList.size(); ++i) {
            const QChar c = i < aList.size() ? aList[i] : QChar(0);
            if (i == aList.size()) {
                if (rowTouched || !text.isEmpty()) endField();
                break;
            }
            if (c == u'\n' || c == u'\'') continue;
            if (c == u',') {
                endField();
                rowTouched = true;
            } else if (c == u'\r') {
                endField();
                row = newRow();
                rowTouched = false;
                field = 0;
            } else {
                text += c;
                rowTouched = true;
            }
        }
    } catch (...) {
        FItems.pop_back(); // the half-read row
        throw;
    }
    // Drop the row that a final line break opened; a text without one keeps its last row.
    if (!rowTouched) FItems.pop_back();
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const auto& a, const auto& b) { return a->SrcName < b->SrcName; });
}

bool TDataMapList::MapSrc(const QString& aSrcValue, TDataItemMap*& dataValue) {
    dataValue = nullptr;
    QString value = LowerAscii(aSrcValue).trimmed();
    QString size;
    const qsizetype open = value.indexOf(u'(');
    if (open >= 0) {
        size = value.mid(open);
        value = value.left(open).trimmed();
    }
    for (const auto& row : FItems) {
        const bool match =
            row->SrcName.startsWith(u'*') ? value.contains(QStringView(row->SrcName).mid(1)) : row->SrcName == value;
        if (!match) continue;
        if (!row->WantSize && !row->HasMaxSz && !row->NewMaxSz.isEmpty())
            row->InternalSz = row->NewMaxSz;
        else
            row->InternalSz = size;
        row->InternalType.clear();
        dataValue = row.get();
        return true;
    }
    return false;
}

QString TDataMapList::CvtDefault(const QString& aSrcValue) const {
    const QString value = aSrcValue.trimmed();
    for (const auto& d : FDefaults) {
        const qsizetype at = FindWordOutsideLiterals(value, d.SrcName);
        if (at < 0) continue;
        if (d.FullReplace) return d.TgtName;
        QString result = value;
        return result.replace(at, d.SrcName.size(), d.TgtName);
    }
    return value;
}

int MySQLEnumRawSize(const QString& DataType) {
    const int Open = DataType.indexOf(QLatin1Char('('));
    const int Close = DataType.lastIndexOf(QLatin1Char(')'));
    if (Open < 0) return 0;
    const QString Inner = DataType.mid(Open + 1, (Close > Open ? Close : DataType.size()) - Open - 1);
    int Longest = 0;
    for (const QString& Member : Inner.split(QLatin1Char(',')))
        Longest = qMax(Longest, int(Member.size()));
    return Longest * 2;
}

namespace {

bool Has(const QString& Text, const char* Part) {
    return Text.contains(QLatin1String(Part), Qt::CaseInsensitive);
}

} // namespace

QString SQLCollationFromMySQL(const QString& Collation) {
    const QString Base = QStringLiteral("Latin1_General");
    if (Has(Collation, "_bin2")) return Base + QStringLiteral("_CS_AS");
    // MySQL names end in their case marker: utf8mb4_0900_as_cs, latin1_swedish_ci.
    const QString Marker = Collation.mid(Collation.lastIndexOf(QLatin1Char('_')) + 1);
    if (Marker.compare(QLatin1String("cs"), Qt::CaseInsensitive) == 0) return Base + QStringLiteral("_CS_AI");
    return Base + QStringLiteral("_CI_AI");
}

bool IsMySQLUnicodeCollation(const QString& Collation) {
    return Has(Collation, "ucs2") || Has(Collation, "utf8");
}
