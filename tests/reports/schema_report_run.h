#pragma once

// A schema compare run on a project list item, with its report folder and a pinned clock, for report tests whose
// units cannot include the project headers (the Oracle model's names clash with them): the project classes stay
// inside schema_report_run.cpp.

#include <QString>
#include <memory>

class TBasicObject;
class TProjectListItem;
class TSchema;

class TSchemaReportRun {
public:
    TSchemaReportRun();
    ~TSchemaReportRun();
    TSchemaReportRun(const TSchemaReportRun&) = delete;
    TSchemaReportRun& operator=(const TSchemaReportRun&) = delete;

    bool IsValid() const;
    // Takes both schemas; one result in the group Group: Status (an object status) of Source against Target.
    void SetRun(TSchema* Source, TSchema* Target, const QString& Group, int Status, TBasicObject* SourceObject,
                TBasicObject* TargetObject);
    TProjectListItem* Item() const;
    // What the last print left on the item.
    QString FileToPrint() const;
    QString PrintName() const;
    QString ReportFolder() const;

private:
    struct TData;
    std::unique_ptr<TData> D;
};
