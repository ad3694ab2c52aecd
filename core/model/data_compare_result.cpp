#include "core/model/data_compare_result.h"

namespace {

// Selecting an outcome selects all its rows; a manual pick of single rows is remembered.
void WriteSelection(bool& Flag, qint64& Total, int& State, qint64 Count, bool& HadManual, bool Value) {
    Flag = Value;
    if (State == 2) HadManual = true;
    if (Value) {
        Total = Count;
        State = 1;
    } else {
        Total = 0;
        State = 0;
    }
}

} // namespace

void TDC_Result::WriteInSourceSel(bool Value) {
    WriteSelection(FInSourceSel, InSrcTotal, InSrcSelState, InSource, HadManual, Value);
}

void TDC_Result::WriteDiffSel(bool Value) {
    WriteSelection(FDiffSel, DiffSelTotal, DiffSelState, Different, HadManual, Value);
}

void TDC_Result::WriteInTargetSel(bool Value) {
    WriteSelection(FInTargetSel, InTgtTotal, InTgtSelState, InTarget, HadManual, Value);
}

QString TDC_Result::DisplayTarget() const {
    if (!TgtOwner.isEmpty()) return TgtOwner + u'.' + TgtName;
    return TgtName;
}
